// Prints the X server's own time of every mouse button press and release, one line each
// ("press 1 123456"), as the server stamps the events it delivers to the window under
// the pointer. It listens to the raw button events of the input extension (version 2) on
// the root window, which reach every client that asks, whoever else takes the events.
//   x_button_times   (on $DISPLAY; ends when the X server goes or on SIGTERM)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// Numbers of the X input extension's protocol, version 2.
constexpr uint8_t selectEventsRequest = 46;
constexpr uint8_t queryVersionRequest = 47;
constexpr uint16_t rawButtonPress = 15;
constexpr uint16_t rawButtonRelease = 16;
constexpr uint16_t allMasterDevices = 1;
constexpr uint8_t genericEvent = 35;

xcb_extension_t inputExtension = { "XInputExtension", 0 };

uint16_t wordAt(uint8_t const* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

uint32_t longAt(uint8_t const* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

bool send(xcb_connection_t* c, uint8_t opcode, void* body, size_t size, bool withReply)
{
    iovec parts[3];
    parts[2].iov_base = body;
    parts[2].iov_len = size;
    xcb_protocol_request_t request = { 1, &inputExtension, opcode, withReply ? uint8_t(0) : uint8_t(1) };
    unsigned sequence = xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &request);
    if (withReply) {
        xcb_generic_error_t* error = nullptr;
        void* reply = xcb_wait_for_reply(c, sequence, &error);
        bool ok = reply && !error;
        std::free(reply);
        std::free(error);
        return ok;
    }
    xcb_void_cookie_t cookie = { sequence };
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return !error;
}

} // namespace

int main()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x_button_times: cannot open the display\n");
        return 1;
    }
    auto const* extension = xcb_get_extension_data(c, &inputExtension);
    if (!extension || !extension->present) {
        std::fprintf(stderr, "x_button_times: the X server has no input extension\n");
        return 1;
    }
    // The server sends version 2 events only to a client that said it speaks version 2.
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint16_t majorVersion, minorVersion;
    } version = { 0, 0, 0, 2, 2 };
    if (!send(c, queryVersionRequest, &version, sizeof version, true)) {
        std::fprintf(
            stderr, "x_button_times: the X server does not speak version 2 of the input extension\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint32_t window;
        uint16_t masks, pad;
        uint16_t device, maskLength;
        uint32_t mask;
    } select
        = { 0, 0, 0, root, 1, 0, allMasterDevices, 1, (1u << rawButtonPress) | (1u << rawButtonRelease) };
    if (!send(c, selectEventsRequest, &select, sizeof select, false)) {
        std::fprintf(stderr, "x_button_times: the X server refused the raw button events\n");
        return 1;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        auto const* bytes = reinterpret_cast<uint8_t const*>(event);
        if ((event->response_type & 0x7f) == genericEvent && bytes[1] == extension->major_opcode) {
            // A raw event: its type at byte 8, the server's time in ms at 12, the button at 16.
            uint16_t type = wordAt(bytes + 8);
            if (type == rawButtonPress || type == rawButtonRelease) {
                std::printf("%s %u %u\n", type == rawButtonPress ? "press" : "release", longAt(bytes + 16),
                    longAt(bytes + 12));
                std::fflush(stdout);
            }
        }
        std::free(event);
    }
    return 0;
}
