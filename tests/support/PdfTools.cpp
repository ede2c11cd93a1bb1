/*
 * Runs command-line PDF programs and hands back what they print. The pdf functions build on
 * runTool and return its text whole or cut down to one value or the font lines.
 */
#include "support/PdfTools.h"

#include <sstream>

#include <QProcess>
#include <QStringList>

namespace Testing {

std::string runTool(std::string const& program, std::vector<std::string> const& arguments, int* exitCode)
{
    QStringList args;
    for (auto const& a : arguments)
        args << QString::fromStdString(a);
    QProcess process;
    // Error messages land in the same text as normal output, so a failed check can show them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString::fromStdString(program), args);
    // A program that does not start, or runs over 60 seconds, gives exit code -1 and a message in
    // place of output.
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        if (exitCode)
            *exitCode = -1;
        return program + " did not run";
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAll().toStdString();
}

std::string pdfInfo(std::string const& pdf, std::string const& key)
{
    auto out = runTool("pdfinfo", { pdf });
    // The key must begin a line, so a longer key ending in it does not match. The first line has
    // no line break before it and is tested separately.
    auto at = out.find("\n" + key + ":");
    if (at == std::string::npos && out.rfind(key + ":", 0) == 0)
        at = 0;
    else if (at == std::string::npos)
        return {};
    else
        ++at;
    auto valueAt = out.find_first_not_of(' ', at + key.size() + 1);
    auto end = out.find('\n', valueAt);
    return out.substr(valueAt, end - valueAt);
}

std::string pdfText(std::string const& pdf)
{
    return runTool("pdftotext", { "-enc", "UTF-8", pdf, "-" });
}

std::vector<std::string> pdfFontLines(std::string const& pdf)
{
    std::istringstream out(runTool("pdffonts", { pdf }));
    std::vector<std::string> lines;
    // pdffonts prints column names and a dashed rule before the fonts.
    int heading = 2;
    for (std::string line; std::getline(out, line);) {
        if (heading > 0)
            --heading;
        else if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::string pdfText(std::string const& pdf, int page)
{
    auto number = std::to_string(page);
    return runTool("pdftotext", { "-enc", "UTF-8", "-f", number, "-l", number, pdf, "-" });
}

std::string collapseSpaces(std::string const& text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (space && !blank)
            out += ' ';
        else if (!space)
            out += c;
        blank = space;
    }
    return out;
}

} // namespace Testing
