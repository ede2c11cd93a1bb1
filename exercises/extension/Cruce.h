#pragma once

#include "platform/engine/Component.h"

// Sits beside a segment's box: a contact that begins tells the flexion-extension test
// on "Main Camera" that two edges of its polygon cross, and one that ends clears it.
class Cruce : public Platform::Component {
public:
    Cruce();
    void contactBegan();
    void contactEnded();

private:
    void set(bool crossing);
};
