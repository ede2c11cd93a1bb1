#pragma once

namespace Platform {
class Object;
}

// Builds the progress screen "PatientProgress": the header with the way back and the
// export, the patient's line with the choice of the affected arm, a tab per exercise and
// under them a page per exercise that scrolls through its cards.
class ProgressScene {
public:
    static void buildScene(Platform::Object& root);
};
