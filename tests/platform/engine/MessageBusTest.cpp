/*
 * Checks who hears a posted message, in what order and when. A component first binds a function to
 * a message name and is then registered with the shared bus; post calls the registered receivers
 * before it returns. The listeners write to one common vector, so its contents show the order of
 * delivery.
 */
#include "platform/engine/MessageBus.h"

#include "platform/engine/Object.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// Notes every "Ping" it receives, with its payload.
struct Listener : Component {
    std::vector<std::string>* heard;
    std::string tag;
    Listener(std::vector<std::string>* h, std::string t)
        : heard(h)
        , tag(std::move(t))
    {
        // Binding alone delivers nothing; the component hears "Ping" once it is also registered
        // for it.
        MessageBus::bindReceiver(*this, "Ping", [this](Notification const& n) {
            // Null when the post carried no payload, which is noted as "none".
            auto const* text = n.get<std::string>();
            heard->push_back(tag + ":" + (text ? *text : std::string("none")));
        });
    }
};

struct Silent : Component { };

} // namespace

TEST(MessageBus, DeliversAtOnceInRegistrationOrderOncePerReceiver)
{
    std::vector<std::string> heard;
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) {
        root.addChild("b").add<Listener>(&heard, "b");
        root.addChild("a").add<Listener>(&heard, "a");
        root.addChild("s").add<Silent>();
    });
    f.engine->loadSceneNow("A");
    auto& bus = MessageBus::instance();
    auto* a = f.engine->find("a")->get<Listener>();
    auto* b = f.engine->find("b")->get<Listener>();
    // Registered in the opposite order to their creation, so the result tells the two apart.
    bus.registerFor(*a, "Ping");
    bus.registerFor(*b, "Ping");
    // A repeated registration neither adds a second delivery nor moves the first.
    bus.registerFor(*a, "Ping");
    // A receiver without the method is skipped without a word.
    bus.registerFor(*f.engine->find("s")->get<Silent>(), "Ping");

    bus.post(nullptr, "Ping", std::string("x"));
    EXPECT_EQ(heard, (std::vector<std::string> { "a:x", "b:x" })) << "delivered before post returns, a first";
    heard.clear();
    // The sender is a receiver too and hears its own post.
    bus.post(a, "Ping");
    EXPECT_EQ(heard, (std::vector<std::string> { "a:none", "b:none" }));
    heard.clear();
    bus.post(a, "Other", std::string("y"));
    EXPECT_TRUE(heard.empty());
}

TEST(MessageBus, ReceiversThatAreGoneAreDroppedAndNewcomersWaitForTheNextPost)
{
    std::vector<std::string> heard;
    Testing::EngineFixture f;
    f.engine->setSceneList({ "A" });
    f.engine->registerScene("A", [&](Object& root) {
        root.addChild("a").add<Listener>(&heard, "a");
        root.addChild("b").add<Listener>(&heard, "b");
    });
    f.engine->loadSceneNow("A");
    auto& bus = MessageBus::instance();
    auto& a = *f.engine->find("a")->get<Listener>();
    bus.registerFor(a, "Ping");
    bus.registerFor(*f.engine->find("b")->get<Listener>(), "Ping");
    // A receiver that, on hearing the message, makes a new receiver: the newcomer hears
    // only later posts.
    MessageBus::bindReceiver(a, "Ping", [&](Notification const&) {
        // Binding again replaces the function while the registration, and a's place in the order,
        // stay.
        heard.push_back("a");
        auto& c = f.engine->sceneRoot().addChild("c").add<Listener>(&heard, "c");
        // Registers while post is still going through the receivers.
        bus.registerFor(c, "Ping");
    });
    bus.post(nullptr, "Ping", std::string("1"));
    EXPECT_EQ(heard, (std::vector<std::string> { "a", "b:1" }));

    f.engine->destroy(*f.engine->find("b"));
    f.frames(1);
    heard.clear();
    // Replaced once more, or the second post would create another "c".
    MessageBus::bindReceiver(a, "Ping", [&](Notification const&) { heard.push_back("a"); });
    bus.post(nullptr, "Ping", std::string("2"));
    // The destroyed "b" was never unregistered by hand.
    EXPECT_EQ(heard, (std::vector<std::string> { "a", "c:2" }));
}
