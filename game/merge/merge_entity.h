// MergeEntity: the base of anything that can lie on a board tile, with its tile and merge level.
#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace game {

class MergeTile;

class MergeEntity : public engine::Behaviour {
public:
    MA_TYPE(MergeEntity)

    MergeTile* CurrentTile() const { return _currentTile.Get(); }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }

    // Attaches the entity's object under `parent` in its on-tile pose.
    virtual void UpdateParent(engine::Transform& parent);

private:
    friend class MergeTile; // the tile keeps both occupancy links in step
    engine::Ref<MergeTile> _currentTile;
    int _level = 1;
};

// Takes a merged-away object off the board: hidden at once and destroyed at the end of the
// frame, so its model and label never show for a frame beside what replaced it.
void RemoveMerged(engine::GameObject& object);

} // namespace game
