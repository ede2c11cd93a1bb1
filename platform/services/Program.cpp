/*
 * Ties a child process to an object: start() creates it, and destroying the object kills the
 * process if it still runs.
 */
#include "platform/services/Program.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace Platform {

Program::Program()
    : m_process(std::make_unique<QProcess>())
{
}

Program::~Program()
{
    stop();
}

std::unique_ptr<Program> Program::start(std::string const& commandLine, std::string& error)
{
    QStringList words = QProcess::splitCommand(QString::fromStdString(commandLine));
    if (words.isEmpty()) {
        error = "no program is set";
        return nullptr;
    }
    std::unique_ptr<Program> program(new Program());
    QString name = words.takeFirst();
    // Said as the user would put it: the usual reason is a program that is not there.
    if (!name.contains('/') && QStandardPaths::findExecutable(name).isEmpty()) {
        error = "it is not installed";
        return nullptr;
    }
    program->m_process->setProgram(name);
    program->m_process->setArguments(words);
    // The child's output goes straight to this program's own output and error streams, so nothing
    // here has to read it.
    program->m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    program->m_process->start();
    // Waits up to three seconds. On failure the return destroys the object, whose stop() also
    // kills a process that is still starting, as running() counts every state but NotRunning.
    if (!program->m_process->waitForStarted(3000)) {
        error = program->m_process->errorString().toStdString();
        return nullptr;
    }
    return program;
}

bool Program::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

long long Program::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void Program::stop()
{
    if (!running())
        return;
    m_process->kill();
    // Lets QProcess see the end of the child before it may be destroyed.
    m_process->waitForFinished(3000);
}

} // namespace Platform
