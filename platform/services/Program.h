#pragma once

#include <memory>
#include <string>

class QProcess;

namespace Platform {

// Another program that this one starts and stops, such as an on-screen keyboard. The
// command line is the program followed by its arguments, separated by blanks.
class Program {
public:
    // Null, with the reason in `error`, when the program cannot be started.
    static std::unique_ptr<Program> start(std::string const& commandLine, std::string& error);

    ~Program();
    Program(Program const&) = delete;
    Program& operator=(Program const&) = delete;

    bool running() const;
    long long processId() const;
    // Ends the program; safe to call more than once.
    void stop();

private:
    Program();
    std::unique_ptr<QProcess> m_process;
};

} // namespace Platform
