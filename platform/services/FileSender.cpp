/*
 * Starts an external program with a file and its message, and falls back to opening the file's
 * folder when that program is not found or does not start. The result says which of these happened
 * and, after a fallback, carries the folder and the reason.
 */
#include "platform/services/FileSender.h"

#include "platform/services/Log.h"
#include "platform/services/Services.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace Platform {

FileSender::FileSender(Services& services)
    : m_services(services)
{
}

void FileSender::setProgram(std::string program)
{
    m_program = std::move(program);
    // Choosing a program, even the default by name, lets send() start it without a window too.
    m_programChosen = true;
}

std::vector<std::string> FileSender::arguments(Message const& message)
{
    return { "--attach", message.path, "--subject", message.subject, "--body", message.text };
}

FileSender::Result FileSender::send(Message const& message)
{
    auto args = arguments(message);
    // The list is recorded as if handed on, so callers see the same result without a process being
    // started.
    if (m_services.offscreen() && !m_programChosen) {
        m_handed.push_back(args);
        Log::line("FileSender: would hand " + message.path + " to " + m_program);
        return { Outcome::Handed, {}, {} };
    }
    QString found = QStandardPaths::findExecutable(QString::fromStdString(m_program));
    // A name not found on the PATH may still be a path to an executable file.
    if (found.isEmpty() && QFileInfo(QString::fromStdString(m_program)).isExecutable())
        found = QString::fromStdString(m_program);
    if (found.isEmpty())
        return openFolder(message, "there is no " + m_program + " to send it with");
    QStringList list;
    for (auto const& a : args)
        list << QString::fromStdString(a);
    // Success means only that the process started; its exit code is not seen here.
    if (!QProcess::startDetached(found, list))
        return openFolder(message, m_program + " could not be started");
    m_handed.push_back(args);
    Log::line("FileSender: handed " + message.path + " to " + m_program);
    return { Outcome::Handed, {}, {} };
}

FileSender::Result FileSender::openFolder(Message const& message, std::string reason)
{
    std::string folder = QFileInfo(QString::fromStdString(message.path)).absolutePath().toStdString();
    Log::line("FileSender: " + reason + "; opening the folder " + folder + " instead");
    if (!m_services.openFile(folder))
        return { Outcome::Failed, folder, reason };
    return { Outcome::FolderOpened, folder, reason };
}

} // namespace Platform
