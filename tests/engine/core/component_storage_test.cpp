#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// A component that fills its whole body with a mark, so that two components sharing storage
// show as a changed mark.
template <size_t BYTES>
struct Marked : Component {
    explicit Marked(uint8_t mark) { body.fill(mark); }
    bool Intact(uint8_t mark) const {
        for (uint8_t b : body)
            if (b != mark) return false;
        return true;
    }
    std::array<uint8_t, BYTES> body;
};

// Sizes in three classes, small to larger than any pooled size; more of them than fit in one
// block of storage, made and destroyed out of order so that freed places are taken again.
TEST(ComponentStorageTest, LiveComponentsNeverShareStorage) {
    World world;
    struct Made {
        GameObject* object;
        Component* component;
        uint8_t mark;
        size_t size;
    };
    std::vector<Made> made;
    auto make = [&](size_t i) {
        GameObject* o = world.CreateObject("o");
        auto mark = uint8_t(i % 251);
        switch (i % 3) {
        case 0: made.push_back({o, o->AddComponent<Marked<8>>(mark), mark, 8}); break;
        case 1: made.push_back({o, o->AddComponent<Marked<200>>(mark), mark, 200}); break;
        default: made.push_back({o, o->AddComponent<Marked<2000>>(mark), mark, 2000}); break;
        }
    };
    auto intact = [](const Made& m) {
        switch (m.size) {
        case 8: return static_cast<Marked<8>*>(m.component)->Intact(m.mark);
        case 200: return static_cast<Marked<200>*>(m.component)->Intact(m.mark);
        default: return static_cast<Marked<2000>*>(m.component)->Intact(m.mark);
        }
    };
    for (size_t i = 0; i < 3000; ++i) make(i);
    for (size_t i = made.size(); i-- > 0;)
        if (i % 2) {
            world.DestroyImmediate(made[i].object);
            made.erase(made.begin() + long(i));
        }
    for (size_t i = 3000; i < 4500; ++i) make(i);
    for (const Made& m : made) ASSERT_TRUE(intact(m)) << "component of " << m.size << " bytes";
}

} // namespace
