// Quests: goals measured on tracked variables (earn or lose an amount, raise a maximum), with
// an optional time limit. Quest is the authored asset; QuestData is a quest the player holds,
// saved with the snapshot of its variable taken when it was handed out.
#pragma once
#include "game/base/object_config.h"
#include "game/meta/reward.h"
#include "game/meta/variable_data.h"

#include "engine/assets/asset.h"
#include "engine/reflect/reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// How progress is measured, from the record at hand-out (start) and the record now (current).
class ICompleteType {
public:
    virtual ~ICompleteType() = default;
    virtual float TargetScore() const = 0;
    virtual float StartValue(const VariableData& start, const VariableData& current) const = 0;
    virtual float Value(const VariableData& start, const VariableData& current) const = 0;
    virtual float Progress(const VariableData& start, const VariableData& current) const = 0;
};

// An amount gained (or, with IsPositiveOrNegative false, lost) since the quest was handed out.
class GetScore final : public ICompleteType {
    MA_TYPE(GetScore)
    float TargetScore() const override { return _targetScore; }
    float StartValue(const VariableData&, const VariableData&) const override { return 0; }
    float Value(const VariableData& start, const VariableData& current) const override;
    float Progress(const VariableData& start, const VariableData& current) const override;

    bool IsPositiveOrNegative = true;

private:
    float _targetScore = 0;
};

// A maximum reached, counted from the maximum held at hand-out when attached to it.
class MaxScore final : public ICompleteType {
    MA_TYPE(MaxScore)
    float TargetScore() const override { return _targetScore; }
    float StartValue(const VariableData& start, const VariableData&) const override;
    float Value(const VariableData& start, const VariableData& current) const override;
    float Progress(const VariableData& start, const VariableData& current) const override;

private:
    float _targetScore = 0;
    bool _isAttachedToStartScore = false;
};

// A time limit; a Progress of 1 or more means expired.
class ILifeTime {
public:
    virtual ~ILifeTime() = default;
    virtual float Progress() const = 0;
};

class Infinity final : public ILifeTime {
    MA_TYPE(Infinity)
    float Progress() const override { return 0; }
};

class CountedLifeTime : public ILifeTime {
    MA_TYPE(CountedLifeTime)
    static constexpr uint64_t TICKS_PER_SECOND = 10'000'000;

    uint64_t SecondsInTicks() const { return uint64_t(Seconds) * TICKS_PER_SECOND; }
    // A clock set back before the start counts as no time gone, not as a huge span.
    int64_t ElapsedTicks() const;
    int64_t RemainingTicks() const { return int64_t(SecondsInTicks()) - ElapsedTicks(); }
    float Progress() const override;
    // The start tick count of a new hand-out.
    virtual uint64_t InitStartTime() = 0;
    virtual void Tick(float dt) = 0;

    uint32_t Seconds = 0;
    uint64_t StartTicks = 0;
    uint64_t CurrentTicks = 0;
};

// Counts the local wall clock, so time passes while the game is closed. A clock set back before
// the start starts the limit again from then, so that it lasts at most its length from there.
class RealTime final : public CountedLifeTime {
    MA_TYPE(RealTime)
    uint64_t InitStartTime() override;
    void Tick(float dt) override;
};

// Counts the seconds the game runs.
class InGameTime final : public CountedLifeTime {
    MA_TYPE(InGameTime)
    uint64_t InitStartTime() override { return 0; }
    void Tick(float dt) override;

private:
    float _time = 0;
};

class Quest final : public engine::Asset {
    MA_TYPE(Quest)
    CountedLifeTime* Counted() const { return dynamic_cast<CountedLifeTime*>(LifeTime.get()); }

    std::string HeaderName;
    std::string Description;
    std::shared_ptr<ICompleteType> CompletionType;
    TrackingVariable AttachedVariable;
    std::shared_ptr<IReward> Reward;
    std::shared_ptr<ILifeTime> LifeTime;
};

class QuestsConfig final : public ObjectConfig<QuestsConfig> {
    MA_TYPE(QuestsConfig)
    struct QuestsTypeInfo {
        MA_TYPE(QuestsTypeInfo)
        std::vector<engine::Ref<Quest>> Quests;
        uint32_t RefusedTimeSeconds = 86400;
        uint32_t AddedQuestCount = 0;
        bool Contains(const Quest* quest) const;
    };

    QuestsTypeInfo DailyQuests;
    QuestsTypeInfo WeeklyQuests;
    float UpdateQuestsTime = 0.9f;
    std::string ScriptablesResourcesPath = "Quests";
};

// A quest the player holds.
struct QuestData {
    MA_TYPE(QuestData)

    // The Quest asset, loaded by name from the quests folder on first use; null when missing.
    Quest* Scriptable() const;
    float Progress() const;
    float Value() const;
    float StartValue() const;
    float EndValue() const;
    float TargetScore() const;
    bool IsCompleted() const { return Progress() >= 1; }
    // False (and zero) for a quest without a counted time limit.
    bool TryGetRemainingTime(int64_t& ticks) const;
    // Empty when the saved record can be used (see VariableData::InvalidReason).
    std::string InvalidReason() const { return StartData.InvalidReason(); }

    std::string ScriptableName;
    VariableData StartData;
    uint64_t StartTime = 0;
    uint64_t Time = 0;

private:
    mutable engine::Ref<Quest> _scriptable;
};

} // namespace game
