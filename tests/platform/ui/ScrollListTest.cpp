#include "platform/engine/Engine.h"
#include "platform/engine/RenderContext.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

struct CountsDrawing : Component {
    int* drawn;
    explicit CountsDrawing(int* d)
        : drawn(d)
    {
    }
    void render(RenderContext&) override { ++*drawn; }
};

} // namespace

TEST(ScrollList, DrawsOnlyVisibleRowsAndADragFromARowScrollsWithoutPressingIt)
{
    Testing::EngineFixture f;
    int drawn = 0;
    std::vector<int> pressed;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) {
        // 1000 rows of 90 units with 10 between them, in a box 500 units high.
        auto& list = Ui::scrollList(root, "lista", Rect::centered(500, 500, 600, 500), 10);
        for (int i = 0; i < 1000; ++i) {
            auto& row = Ui::button(
                list, "row" + std::to_string(i), Rect::centered(0, 0, 600, 90), std::to_string(i));
            row.get<Button>()->onPress("Row", [&pressed, i] { pressed.push_back(i); });
            row.add<CountsDrawing>(&drawn);
        }
    });
    f.engine->loadSceneNow("A");
    f.frames(1);
    EXPECT_EQ(drawn, 5) << "rows 0 to 4 show in 500 units";
    auto& list = *f.engine->find("lista")->get<ScrollList>();
    EXPECT_FLOAT_EQ(list.contentHeight(), 1000 * 90 + 999 * 10);

    auto touch = [&](InputEvent::Type type, Vec2 canvas) {
        f.engine->queueInput({ type, 0, f.engine->canvasToScreen(canvas) });
        f.frames(1);
    };
    // The top row spans 660 to 750; a tap on it presses it.
    touch(InputEvent::Type::TouchDown, { 500, 700 });
    touch(InputEvent::Type::TouchUp, { 500, 700 });
    EXPECT_EQ(pressed, (std::vector<int> { 0 }));

    // Dragging up by two rows, starting on row 0, scrolls and presses nothing.
    touch(InputEvent::Type::TouchDown, { 500, 700 });
    touch(InputEvent::Type::TouchMove, { 500, 800 });
    touch(InputEvent::Type::TouchMove, { 500, 900 });
    EXPECT_FLOAT_EQ(list.scrollOffset(), 200);
    touch(InputEvent::Type::TouchUp, { 500, 900 });
    EXPECT_EQ(pressed.size(), 1u);
    // The flick carries on; a finger that lands stops it at once and presses nothing,
    // so that stopping a list never opens the row that happened to be under the finger.
    f.frames(2);
    float carried = list.scrollOffset();
    EXPECT_GT(carried, 200);
    touch(InputEvent::Type::TouchDown, { 500, 700 });
    float stopped = list.scrollOffset();
    touch(InputEvent::Type::TouchUp, { 500, 700 });
    f.frames(5);
    EXPECT_FLOAT_EQ(list.scrollOffset(), stopped);
    EXPECT_EQ(pressed.size(), 1u);
    // On the list at rest, the next tap presses its row.
    touch(InputEvent::Type::TouchDown, { 500, 700 });
    touch(InputEvent::Type::TouchUp, { 500, 700 });
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(pressed.back(), static_cast<int>((stopped + 50) / 100));

    // The mouse wheel scrolls it, over a row or over the gap between two rows.
    f.engine->queueInput({ InputEvent::Type::Wheel, 0, f.engine->canvasToScreen({ 500, 700 }), {}, {}, 250 });
    f.frames(1);
    EXPECT_FLOAT_EQ(list.scrollOffset(), stopped + 250);
    EXPECT_EQ(pressed.size(), 2u);

    // A row scrolled out of the box cannot be pressed where it would lie.
    EXPECT_EQ(f.engine->pressTargetAt({ 500, 780 }), nullptr);
    list.setScrollOffset(1e9f);
    EXPECT_FLOAT_EQ(list.scrollOffset(), list.contentHeight() - 500);
    drawn = 0;
    f.frames(1);
    EXPECT_EQ(drawn, 5);
}
