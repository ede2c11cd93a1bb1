// Work run on a worker thread, its results delivered to their component on the frame's
// thread.
#include "platform/engine/CachedLayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Contacts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PointerRouter.h"
#include "platform/engine/RenderContext.h"
#include "platform/engine/SparePictures.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/Log.h"
#include "platform/services/Numbers.h"

#include <QImage>
#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Platform {

// The job number ties the worker's result back to the entry here that keeps `owner` and `done`;
// only `work` goes to the worker. An empty `done` is accepted, and its result is dropped at
// delivery. While an entry remains, idle() stays false, so frames go on until the result is
// collected.
void Engine::runInBackground(
    Weak<Component> owner, std::function<bool()> work, std::function<void(bool)> done)
{
    MV_ASSERT(work, "Engine::runInBackground: pass the work to run");
    if (!m_background)
        m_background = std::make_unique<BackgroundWork>();
    long long job = m_background->post(std::move(work));
    m_backgroundPending.push_back({ job, std::move(owner), std::move(done) });
}

// Waits for the work alone; the `done` callbacks still run later, in deliverBackgroundResults().
void Engine::settleBackgroundWork()
{
    if (m_background)
        m_background->waitUntilIdle();
}

void Engine::deliverBackgroundResults()
{
    if (!m_background || m_backgroundPending.empty())
        return;
    for (auto const& [job, ok] : m_background->takeFinished()) {
        auto it = std::find_if(m_backgroundPending.begin(), m_backgroundPending.end(),
            [job = job](BackgroundPending const& p) { return p.job == job; });
        if (it == m_backgroundPending.end())
            continue;
        // The entry leaves the list before `done` runs, because the callback may call
        // runInBackground(), whose push_back can invalidate `it`. An owner that is gone or being
        // destroyed thus leaves no entry behind either.
        BackgroundPending pending = std::move(*it);
        m_backgroundPending.erase(it);
        auto* owner = pending.owner.get();
        if (!owner || owner->object().pendingDestroy() || !pending.done)
            continue;
        m_repaintRequested = true;
        pending.done(ok);
    }
}

} // namespace Platform
