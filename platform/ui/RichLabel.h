#pragma once

#include "platform/ui/Label.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A label whose text carries simple markup: <b>, <i>, <br> and links written as
// <a href="ADDRESS">words</a>. Links are drawn in the house colour; a press on the
// label tells its click handlers where it landed, and linkAt() names the link there.
class RichLabel : public Label {
public:
    explicit RichLabel(std::string text = {}, float size = Theme::textBody, Color color = Theme::text(),
        Align align = Align::Left);
    ~RichLabel() override;

    // The address of the link under a canvas point, if any.
    std::optional<std::string> linkAt(Vec2 canvasPoint) const;

    void onClick(std::string handler, std::function<void(Vec2)> action);

    // Plain text made safe to stand inside the markup.
    static std::string escape(std::string const& plain);

    bool isPressTarget() const override { return !m_handlers.empty(); }
    void pressEnded(Vec2, bool inside) override;
    bool runsHandler(std::string_view handler, std::optional<std::string_view> argument) const override;
    void render(RenderContext&) override;

private:
    struct Handler {
        std::string name;
        std::function<void(Vec2)> action;
    };
    struct Layout;

    // The laid-out text for a box in framebuffer pixels, kept while text and box stay.
    Layout& layoutFor(float scale) const;

    std::vector<Handler> m_handlers;
    mutable std::unique_ptr<Layout> m_layout;
};

} // namespace Platform
