/*
 * Gives measuring scenes their common groundwork: label texts, conversion from screen pixels to
 * canvas units and centimetres, a countdown, and access to the object that keeps a run's results.
 * canvasTr must be set and computeCanvasFactors run before a touch is placed on the canvas.
 * Repetitions and the touch log go through collector(), so without a collector those calls do
 * nothing and the scene carries on. Lengths depend on the stored density, which is read from the
 * settings at each use.
 */
#include "exercises/ExerciseScene.h"

#include "exercises/ExerciseUi.h"
#include "flow/DatosQueGuardar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/Display.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"
#include "platform/services/Services.h"
#include "platform/services/Text.h"
#include "platform/ui/Label.h"

#include <cmath>

using namespace Platform;

std::string ExerciseScene::countdownText(float remaining)
{
    // 3.49 shows "3" and 2.4 shows "2"; a negative remainder, after the zero has passed, still
    // shows "Go".
    return remaining < 0.5f ? "Go" : Numbers::formatFixed(remaining, 0);
}

std::string ExerciseScene::valueLabel(
    std::string const& text, float value, int decimals, std::string const& unit)
{
    return text + "\n" + Numbers::formatFixed(value, decimals) + unit;
}

std::string ExerciseScene::valueLabel(std::string const& text, int value)
{
    return text + "\n" + Numbers::formatInt(value);
}

std::string ExerciseScene::emptyValueLabel(std::string const& text, std::string const& dash)
{
    return text + "\n" + dash;
}

ExerciseScene::ValueTexts ExerciseScene::valueTexts(std::vector<std::string> const& fields)
{
    size_t const n = fields.size();
    // Part 0 is the exercise's title and never one of these.
    if (n < 5)
        return {};
    // With five parts these are parts 1, 2 and 4; the part before the last is skipped. With four,
    // the maximum would already be the title in part 0, hence the limit above.
    return { fields[n - 4], fields[n - 3], fields[n - 1] };
}

ExerciseScene::ValueTexts ExerciseScene::showValueTexts(std::string const& entry, Platform::Label* title,
    Platform::Label* max, Platform::Label* min, std::string const& dash)
{
    // The numbered labels are filled first, so a label that is also passed here ends up with the
    // text set below. Null labels are skipped, but their texts are still returned.
    auto texts = valueTexts(fillTexts(entry));
    if (title)
        title->setText(texts.title);
    if (max)
        max->setText(emptyValueLabel(texts.max, dash));
    if (min)
        min->setText(emptyValueLabel(texts.min, dash));
    return texts;
}

void ExerciseScene::computeCanvasFactors()
{
    MV_ASSERT(canvasTr, "ExerciseScene::computeCanvasFactors: set canvasTr when the scene is built");
    Box canvas = canvasTr->box();
    // A canvas 1280 wide on a screen of 2560 pixels gives 0.5 canvas units per pixel.
    offsetX = canvas.width / static_cast<float>(engine().screenWidth());
    offsetY = canvas.height / static_cast<float>(engine().screenHeight());
}

std::vector<std::string> ExerciseScene::fillTexts(std::string const& entry)
{
    auto fields = Text::split(entry, ';');
    // One more than the labels, because part 0 is not given to any of them.
    if (fields.size() < tTextos.size() + 1)
        Log::line(std::string(sceneComponentName()) + ": the dictionary entry has "
            + std::to_string(fields.size()) + " parts for " + std::to_string(tTextos.size())
            + " labels; the labels without a part stay empty");
    for (size_t i = 0; i < tTextos.size(); ++i) {
        // An empty slot still uses up its part, so the labels after it keep their numbering.
        if (tTextos[i])
            tTextos[i]->setText(i + 1 < fields.size() ? fields[i + 1] : std::string {});
    }
    return fields;
}

Vec2 ExerciseScene::canvasPosition(Vec2 screenPixels) const
{
    // The canvas size is read now: the resolution may have changed since the start.
    Box canvas = canvasTr->box();
    // With a factor of 0.5 and a canvas 1280 wide, pixel 2560 lands at 640, the right edge, and
    // pixel 0 at -640. Until the factors are computed they are 0, and every point falls on the
    // lower-left corner.
    return { screenPixels.x * offsetX - canvas.width * 0.5f,
        screenPixels.y * offsetY - canvas.height * 0.5f };
}

void ExerciseScene::placeOnCanvas(Object& marker, Vec2 screenPixels) const
{
    MV_ASSERT(
        marker.parent() == canvasTr, "ExerciseScene::placeOnCanvas: make the marker a child of canvasTr");
    // canvasPosition measures from the canvas centre, so the marker is anchored there too; only
    // its size is kept from its former rectangle.
    Vec2 at = canvasPosition(screenPixels);
    Rect rect = marker.rect();
    marker.setRect(Rect::anchored(0.5f, 0.5f, at.x, at.y, rect.size.x, rect.size.y));
}

void ExerciseScene::togglePause()
{
    if (VentanaPAusa)
        VentanaPAusa->setActive(!VentanaPAusa->activeSelf());
}

float ExerciseScene::GetDPI()
{
    return Display::storedDensity(engine().services().settings()).value_or(0.f);
}

bool ExerciseScene::requireDensity()
{
    if (Display::storedDensity(engine().services().settings()))
        return true;
    // The log line is written once, while the notice is shown again on every failed call.
    if (!m_reportedNoDensity) {
        m_reportedNoDensity = true;
        Log::line(std::string(sceneComponentName()) + ": no usable screen density is stored (\"dpi\" reads "
            + Numbers::formatFloat(engine().services().settings().getFloat("dpi", 0))
            + "); nothing is measured until the screen size is chosen on the start screen");
    }
    showDensityNotice();
    return false;
}

void ExerciseScene::showDensityNotice()
{
    // Built at the first need and then reused, so repeated calls do not stack up notices.
    if (!avisoDensidad) {
        Object* holder = canvasTr ? canvasTr : &object();
        avisoDensidad = &ExerciseUi::densityNotice(*holder);
    }
    avisoDensidad->setActive(true);
}

float ExerciseScene::pixelsToCentimetres(float pixels, float inchesPerCm)
{
    // At 254 pixels per inch, 254 * 0.3937 is about 100 pixels per centimetre, so 250 pixels
    // measure about 2.5 cm.
    return pixels / (GetDPI() * inchesPerCm);
}

DatosQueGuardar* ExerciseScene::collector()
{
    auto* collector = engine().findComponent<DatosQueGuardar>("Datos");
    // The flag keeps a scene that asks repeatedly from filling the log.
    if (!collector && !m_reportedNoCollector) {
        m_reportedNoCollector = true;
        Log::line(std::string(sceneComponentName())
            + ": there is no results collector \"Datos\"; this run is shown but not kept");
    }
    return collector;
}

void ExerciseScene::addRepetition(int element)
{
    MV_ASSERT(element >= 0 && element < 5, "ExerciseScene::addRepetition: pass an element from 0 to 4");
    if (auto* datos = collector())
        datos->repetitions[element] += 1;
}

Input const& ExerciseScene::input() const
{
    return engine().input();
}

std::vector<Touch> ExerciseScene::patientTouches() const
{
    return engine().patientTouches();
}

bool ExerciseScene::countDown(float& remaining)
{
    double const t = now();
    if (!m_countdownStarted) {
        m_countdownStarted = true;
        // At tick 10.00 with a frame of 0.02 s and 3.49 s to go, the zero is fixed at 13.47 and
        // this first call already leaves 3.47. Later calls ignore the value passed in and
        // overwrite it.
        m_countdownZero = t - engine().deltaTime() + remaining;
    }
    remaining = static_cast<float>(m_countdownZero - t);
    return t >= m_countdownZero;
}

double ExerciseScene::now() const
{
    return engine().time();
}

void ExerciseScene::startTouchLog(double start)
{
    auto* datos = collector();
    // A recorder that has already started keeps its first start and density, so calling this again
    // is harmless to the log.
    if (!datos || datos->touchRecorder().started())
        return;
    // The start screen keeps the diagonal chosen by hand under this key, 0 while the
    // density is the display's own.
    bool const measured = engine().services().settings().getFloat("dpiDiagonal", 0) <= 0;
    datos->touchRecorder().setDensity(GetDPI(), measured);
    datos->touchRecorder().start(engine(), start);
}

void ExerciseScene::stopTouchLog(double end)
{
    if (auto* datos = collector())
        datos->touchRecorder().stop(engine(), end);
}

void ExerciseScene::noteFingertips(int count)
{
    if (auto* datos = collector())
        datos->touchRecorder().noteFingertips(count);
}

void ExerciseScene::setClinicianTurn(bool turn)
{
    if (auto* datos = collector())
        datos->touchRecorder().setClinicianTurn(turn);
}
