#pragma once

#include "platform/engine/Weak.h"

#include <utility>
#include <vector>

namespace Platform {

class BoxCollider;

// What a contact method receives as its argument.
struct Contact {
    BoxCollider* self { nullptr };
    // Null in an ended contact whose other box is gone.
    BoxCollider* other { nullptr };
};

// The trigger contacts between the boxes of a scene, worked out once per frame after the
// frame steps. A contact begins on the first frame in which two boxes of different
// objects overlap (and both boxes accept it) and ends on the first frame in which they
// no longer do, or one of them stops taking part. A box that is renewed ends its lasting
// contacts, which begin again in the same step.
class Contacts {
public:
    static constexpr char const* beganMethod = "OnTriggerEnter";
    static constexpr char const* endedMethod = "OnTriggerExit";

    void add(Weak<BoxCollider> collider);
    void step();
    // The pairs in contact after the last step.
    std::vector<std::pair<BoxCollider*, BoxCollider*>> current() const;

private:
    struct Pair {
        Weak<BoxCollider> a;
        Weak<BoxCollider> b;
        unsigned generationA { 0 };
        unsigned generationB { 0 };
    };
    static void tell(BoxCollider* self, BoxCollider* other, char const* method);

    std::vector<Weak<BoxCollider>> m_colliders;
    std::vector<Pair> m_pairs;
};

} // namespace Platform
