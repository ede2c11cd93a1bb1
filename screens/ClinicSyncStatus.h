#pragma once

#include "core/ClinicSync.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>

class ClinicSyncService;

// Keeps this tablet in step with the clinic's server while the program runs: a sync in
// the background when the patient list opens, when a session's results open (the
// session has ended) and every five minutes, and one line on the patient list that says
// how the last one went. Without the setting clinicServer it does nothing at all.
class ClinicSyncStatus : public Platform::Component {
public:
    static constexpr double secondsBetweenSyncs = 300;

    ClinicSyncStatus();
    ~ClinicSyncStatus() override;

    void start() override;
    void update(float dt) override;

    // The patient list's line for a status, in the language of texts (the entry
    // "ClinicSync" of the dictionary, split at ';').
    static std::string statusLine(
        ClinicSync::Status const& status, int64_t nowMs, bool syncing, std::string const& texts);
    static std::string renameLine(
        std::pair<std::string, std::string> const& rename, std::string const& texts);

    // Starts a sync unless one runs; false without a clinic server.
    bool Sincronizar();
    bool configured() const { return m_service != nullptr; }

private:
    void sceneLoaded(std::string const& name);
    void showStatus();

    std::unique_ptr<ClinicSyncService> m_service;
    std::string m_dataFolder;
    bool m_shownRenames { false };
};
