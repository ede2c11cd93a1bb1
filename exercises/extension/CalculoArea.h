#pragma once

#include "exercises/ExerciseScene.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Platform {
class BoxCollider;
class Label;
class Object;
class Polyline;
class WorldSprite;
} // namespace Platform

// The flexion-extension test: three to five fingertips span a polygon, drawn as a tour
// from one fingertip to its nearest unvisited neighbour, whose area is worked out every
// frame in square centimetres. The smallest area above 2 cm², the largest, and the time
// from the latest new minimum to the latest new maximum go to the collector.
class CalculoArea : public ExerciseScene {
public:
    // A fingertip marker in the world: its sprite, the line of the segment that starts
    // at it, and the box laid along that segment.
    struct Marcador {
        Platform::Object* object { nullptr };
        Platform::WorldSprite* sprite { nullptr };
        Platform::Polyline* line { nullptr };
        Platform::BoxCollider* collider { nullptr };
    };
    // Draws an index from lo up to, but not including, hi.
    using RandomSource = std::function<int(int lo, int hi)>;

    static constexpr int maxMarkers = 5;
    static constexpr float lineWidth = 0.1f;
    // The camera shows ten world units over the screen's height, so that the lines and
    // boxes, 0.1 units wide, are about ten pixels wide.
    static constexpr float cameraHalfHeight = 5;

    static void buildScene(Platform::Object& root);

    CalculoArea();
    void start() override;
    void update(float dt) override;

    void CambiarTextos();
    void CalcularArea(std::vector<int> const& ordenDedosActivados);
    int Cercano(int origen, std::vector<int> const& enemies) const;
    void CrearRecta(int origen, int destino);
    void addColliderToLine(int marker, Platform::Vec2 startPos, Platform::Vec2 endPos);
    void Aleatorizacion();

    void setRandomSource(RandomSource source) { m_random = std::move(source); }
    void seedRandom(std::uint32_t seed);

    std::array<Marcador, maxMarkers> botones {};
    // Markers by index into botones, in touch order or shuffled.
    std::vector<int> dedosActivados;
    int origenGameObject { -1 };
    bool cruce { false };
    int tapCount { 0 };
    int tapCountAnterior { 0 };
    float area { 0 };
    float areaMaxima { 0 };
    float areaMinima { 10000 };
    float tiempoEntreFyE { 0 };
    // The polygon of the last frame with three or more touches, in tour order.
    std::vector<int> orden;
    // The number of fingertips the run measures, from its first polygon on (0 before).
    int postura { 0 };

    Platform::Label* TextoAreaMaxima { nullptr };
    Platform::Label* TextoAreaMinima { nullptr };
    Platform::Object* siguiente { nullptr };
    Platform::Label* result { nullptr };

    std::string sMax;
    std::string sMin;

protected:
    char const* sceneComponentName() const override { return "CalculoArea"; }

private:
    // When the posture of the latest new minimum happened, on the engine's clock.
    std::optional<double> m_minimumAt;

    void polygonOrder();
    // Fixes the run's posture at its first polygon. Fingertips that land with the hand,
    // within a moment of that polygon, join it: the run starts again with all of them.
    void settlePosture();
    void clearValues();
    void setLineOn(int marker, bool on);
    // Whether the segments that start at the two markers meet at a marker of the tour:
    // such segments always touch there, and only a real crossing may count.
    bool shareAMarker(int a, int b) const;
    // Whether two segments of this frame's tour that share no marker cross.
    bool tourCrosses() const;
    int markerOf(Platform::BoxCollider const& collider) const;

    RandomSource m_random;
    std::mt19937 m_engine { std::random_device {}() };
    // The marker each segment of the current tour ends at, by the marker it starts at.
    std::array<int, maxMarkers> m_next { -1, -1, -1, -1, -1 };
    // The same for the tour of the frame before.
    std::array<int, maxMarkers> m_nextBefore { -1, -1, -1, -1, -1 };
    bool m_repeticionContada { false };
    double m_posturaDesde { 0 };
};
