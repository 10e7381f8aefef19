/*
 * Measures quest progress and counts time limits. A QuestData finds its Quest asset by name, then
 * passes its saved start snapshot and the variable's current record to the asset's completion
 * type, which turns the two into a value and a ratio. Time limits work in ticks of which
 * 10,000,000 make a second, and their running counters sit in the lifetime object of the asset,
 * not in the QuestData. Those counters must be restored from the record and ticked before the
 * remaining time means anything.
 */
#include "game/meta/quest.h"

#include "engine/assets/resources.h"
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

MA_REGISTER(GetScore, ICompleteType)
MA_REGISTER(MaxScore, ICompleteType)
MA_REGISTER(Infinity, ILifeTime)
MA_REGISTER_ABSTRACT(CountedLifeTime, ILifeTime)
MA_REGISTER(RealTime, CountedLifeTime)
MA_REGISTER(InGameTime, CountedLifeTime)
MA_REGISTER(Quest, engine::Asset)
MA_REGISTER(QuestsConfig::QuestsTypeInfo, engine::reflect::NoBase)
MA_REGISTER(QuestsConfig, ObjectConfigBase)
MA_REGISTER(QuestData, engine::reflect::NoBase)

void GetScore::Reflect(engine::reflect::TypeBuilder<GetScore>& t) {
    t.Field("IsPositiveOrNegative", &GetScore::IsPositiveOrNegative)
        .Field("_targetScore", &GetScore::_targetScore);
}

void MaxScore::Reflect(engine::reflect::TypeBuilder<MaxScore>& t) {
    t.Field("_targetScore", &MaxScore::_targetScore)
        .Field("_isAttachedToStartScore", &MaxScore::_isAttachedToStartScore);
}

void Infinity::Reflect(engine::reflect::TypeBuilder<Infinity>&) {}

// Only the length is authored. StartTicks and CurrentTicks are running state, which each QuestData
// carries as StartTime and Time.
void CountedLifeTime::Reflect(engine::reflect::TypeBuilder<CountedLifeTime>& t) {
    t.Field("Seconds", &CountedLifeTime::Seconds);
}

void RealTime::Reflect(engine::reflect::TypeBuilder<RealTime>&) {}
void InGameTime::Reflect(engine::reflect::TypeBuilder<InGameTime>&) {}

void Quest::Reflect(engine::reflect::TypeBuilder<Quest>& t) {
    t.Field("HeaderName", &Quest::HeaderName)
        .Field("Description", &Quest::Description)
        .Field("CompletionType", &Quest::CompletionType)
        .Field("AttachedVariable", &Quest::AttachedVariable)
        .Field("Reward", &Quest::Reward)
        .Field("LifeTime", &Quest::LifeTime);
}

void QuestsConfig::QuestsTypeInfo::Reflect(engine::reflect::TypeBuilder<QuestsTypeInfo>& t) {
    t.Field("Quests", &QuestsTypeInfo::Quests)
        .Field("RefusedTimeSeconds", &QuestsTypeInfo::RefusedTimeSeconds)
        .Field("AddedQuestCount", &QuestsTypeInfo::AddedQuestCount);
}

void QuestsConfig::Reflect(engine::reflect::TypeBuilder<QuestsConfig>& t) {
    t.Field("DailyQuests", &QuestsConfig::DailyQuests)
        .Field("WeeklyQuests", &QuestsConfig::WeeklyQuests)
        .Field("UpdateQuestsTime", &QuestsConfig::UpdateQuestsTime)
        .Field("ScriptablesResourcesPath", &QuestsConfig::ScriptablesResourcesPath);
}

// The loaded asset has no field here, since Scriptable can find it again from ScriptableName.
void QuestData::Reflect(engine::reflect::TypeBuilder<QuestData>& t) {
    t.Field("ScriptableName", &QuestData::ScriptableName)
        .Field("StartData", &QuestData::StartData)
        .Field("StartTime", &QuestData::StartTime)
        .Field("Time", &QuestData::Time);
}

// ---------------------------------------------------------------- measures

namespace {

// A target of 0 is met at once rather than dividing by zero.
float Ratio(float value, float target) { return target > 0 ? value / target : 1.f; }

} // namespace

// Compares one of two counters with its value at hand-out. With an AddValue of 100 then and 130
// now, the value is 30; against a target of 50 the progress is 0.6. Progress is not capped, so it
// can pass 1.
float GetScore::Value(const VariableData& start, const VariableData& current) const {
    return IsPositiveOrNegative ? current.AddValue() - start.AddValue()
                                : current.ReducedValue() - start.ReducedValue();
}

float GetScore::Progress(const VariableData& start, const VariableData& current) const {
    return Ratio(Value(start, current), _targetScore);
}

float MaxScore::StartValue(const VariableData& start, const VariableData&) const {
    return _isAttachedToStartScore ? start.MaxValue() : 0.f;
}

// With a starting maximum of 40, a current one of 45 and a target of 10, an attached goal has a
// value of 5 and progress 0.5. Unattached, the same records give 45 and 4.5, so the goal is
// already met.
float MaxScore::Value(const VariableData& start, const VariableData& current) const {
    return current.MaxValue() - StartValue(start, current);
}

float MaxScore::Progress(const VariableData& start, const VariableData& current) const {
    return Ratio(Value(start, current), _targetScore);
}

// ---------------------------------------------------------------- time limits

// Saturated at the ends: a damaged record holds any pair of tick counts.
int64_t CountedLifeTime::ElapsedTicks() const {
    // This test also keeps the unsigned subtraction below from wrapping round.
    if (CurrentTicks <= StartTicks) return 0;
    // The cap keeps the cast within int64_t and leaves RemainingTicks room to subtract without
    // overflow.
    return int64_t(std::min<uint64_t>(CurrentTicks - StartTicks, uint64_t(INT64_MAX / 2)));
}

float CountedLifeTime::Progress() const {
    // A limit of zero seconds counts as expired at once and avoids a division by zero. Otherwise
    // 60 seconds are 600,000,000 ticks, and 150,000,000 elapsed give 0.25.
    if (SecondsInTicks() == 0) return 1.f;
    return float(std::max<double>(double(ElapsedTicks()), 0.0) / double(SecondsInTicks()));
}

uint64_t RealTime::InitStartTime() { return uint64_t(engine::Time::WallClockTicks()); }

void RealTime::Tick(float) {
    CurrentTicks = uint64_t(engine::Time::WallClockTicks());
    // Moving the start back with the clock makes the elapsed time zero again instead of leaving
    // the limit frozen until the clock catches up.
    StartTicks = std::min(StartTicks, CurrentTicks);
}

// Only whole seconds reach CurrentTicks; the rest waits in _time. Two steps of 0.9 add nothing and
// then one second, leaving about 0.8. The step must not be negative, because the floor is
// converted to an unsigned number.
void InGameTime::Tick(float dt) {
    _time += dt;
    float whole = std::floor(_time);
    _time -= whole;
    CurrentTicks += uint64_t(whole) * TICKS_PER_SECOND;
}

bool QuestsConfig::QuestsTypeInfo::Contains(const Quest* quest) const {
    return quest && std::any_of(Quests.begin(), Quests.end(),
                                [&](const engine::Ref<Quest>& q) { return q.Get() == quest; });
}

// ---------------------------------------------------------------- held quests

Quest* QuestData::Scriptable() const {
    // The asset is kept after the first successful load, so changing ScriptableName later has no
    // effect on this object. While nothing has been found, each call tries again.
    if (!_scriptable && !ScriptableName.empty()) {
        QuestsConfig* config = QuestsConfig::InstanceOrNull();
        std::string folder = config ? config->ScriptablesResourcesPath : "Quests";
        _scriptable = engine::Resources::Load<Quest>(folder + "/" + ScriptableName);
    }
    return _scriptable.Get();
}

namespace {

VariableData CurrentRecord(const Quest& quest) { return quest.AttachedVariable.GetData(); }

} // namespace

// A missing asset or completion type gives 0, so such a quest can never count as completed.
float QuestData::Progress() const {
    Quest* quest = Scriptable();
    if (!quest || !quest->CompletionType) return 0;
    return quest->CompletionType->Progress(StartData, CurrentRecord(*quest));
}

float QuestData::Value() const {
    Quest* quest = Scriptable();
    if (!quest || !quest->CompletionType) return 0;
    return quest->CompletionType->Value(StartData, CurrentRecord(*quest));
}

float QuestData::StartValue() const {
    Quest* quest = Scriptable();
    if (!quest || !quest->CompletionType) return 0;
    return quest->CompletionType->StartValue(StartData, CurrentRecord(*quest));
}

float QuestData::TargetScore() const {
    Quest* quest = Scriptable();
    return quest && quest->CompletionType ? quest->CompletionType->TargetScore() : 0.f;
}

// The end on the same scale as StartValue: an attached maximum of 40 with a target of 10 ends at
// 50.
float QuestData::EndValue() const { return StartValue() + TargetScore(); }

bool QuestData::TryGetRemainingTime(int64_t& ticks) const {
    ticks = 0;
    Quest* quest = Scriptable();
    CountedLifeTime* counted = quest ? quest->Counted() : nullptr;
    if (!counted) return false;
    // Read from the asset's lifetime, so it is as recent as the last tick or restore. It goes
    // negative once the limit is overrun: 70 seconds into a limit of 60 it is -100,000,000.
    ticks = counted->RemainingTicks();
    return true;
}

} // namespace game
