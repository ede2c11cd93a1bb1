// Pictures read from files, checked and stored once per document.
#include "platform/services/JpegCheck.h"
#include "platform/services/PdfDocument.h"
#include "platform/services/PdfDocumentImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <hpdf.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace Platform {

namespace {

enum class PictureKind {
    Unknown,
    Jpeg,
    Png,
};

PictureKind kindOf(QByteArray const& bytes)
{
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8)
        return PictureKind::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    return PictureKind::Unknown;
}

// A JPEG is checked once per file: the background and the logo are the same in every
// report, and the background alone costs more to check than the rest of the report. A
// file is known by its path, inode, size and modification time, so a snapshot written
// anew (a new inode, by its atomic rename) is checked again.
struct FileIdentity {
    std::string path;
    std::uint64_t inode { 0 };
    std::int64_t size { 0 };
    std::int64_t modifiedSeconds { 0 };
    long modifiedNanoseconds { 0 };
    auto operator<=>(FileIdentity const&) const = default;
};

std::optional<FileIdentity> identityOf(std::string const& path, int descriptor)
{
    struct stat info { };
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return FileIdentity { path, static_cast<std::uint64_t>(info.st_ino),
        static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
        info.st_mtim.tv_nsec };
}

class CheckedPictures {
public:
    bool contains(FileIdentity const& file)
    {
        std::lock_guard lock(m_mutex);
        return m_files.contains(file);
    }
    void add(FileIdentity const& file)
    {
        std::lock_guard lock(m_mutex);
        // Every report's snapshots are new files; the old ones are of no further use.
        if (m_files.size() >= 64)
            m_files.clear();
        m_files.insert(file);
    }

private:
    std::mutex m_mutex;
    std::set<FileIdentity> m_files;
};

CheckedPictures& checkedPictures()
{
    static CheckedPictures checked;
    return checked;
}

} // namespace

void* PdfDocument::load(std::string const& path)
{
    if (!m_impl->doc) {
        fail("no document to add the picture " + path + " to");
        return nullptr;
    }
    if (path.empty()) {
        fail("a picture is missing: no file was given for it");
        return nullptr;
    }
    if (auto known = m_impl->pictures.find(path); known != m_impl->pictures.end())
        return known->second;
    auto name = QString::fromStdString(path);
    if (!QFileInfo(name).isFile()) {
        fail("the picture " + path + " is not a file");
        return nullptr;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        fail("cannot read the picture " + path + ": " + file.errorString().toStdString());
        return nullptr;
    }
    // The identity of the very file read, the same before and after, or none.
    auto before = identityOf(path, file.handle());
    QByteArray bytes = file.readAll();
    auto identity = identityOf(path, file.handle());
    if (identity != before)
        identity.reset();
    auto const* data = reinterpret_cast<HPDF_BYTE const*>(bytes.constData());
    auto size = static_cast<HPDF_UINT>(bytes.size());
    HPDF_Image image = nullptr;
    // libharu copies JPEG data as it stands and reads only its headers, so a cut or
    // damaged file would end up as a broken picture in the report: check it first.
    switch (kindOf(bytes)) {
    case PictureKind::Jpeg: {
        if (!identity || !checkedPictures().contains(*identity)) {
            auto checked = JpegCheck::check(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (!checked.whole) {
                fail("the picture " + path + " is damaged (" + checked.problem + ")");
                return nullptr;
            }
            if (identity)
                checkedPictures().add(*identity);
        }
        image = HPDF_LoadJpegImageFromMem(m_impl->doc, data, size);
        break;
    }
    case PictureKind::Png:
        if (QImage decoded; !decoded.loadFromData(bytes)) {
            fail("the picture " + path + " is damaged and cannot be decoded");
            return nullptr;
        }
        image = HPDF_LoadPngImageFromMem(m_impl->doc, data, size);
        break;
    case PictureKind::Unknown:
        fail("the picture " + path + " is neither a JPEG nor a PNG file");
        return nullptr;
    }
    if (!image) {
        fail("cannot decode the picture " + path);
        return nullptr;
    }
    m_impl->pictures.emplace(path, image);
    return image;
}

std::optional<PdfDocument::PictureSize> PdfDocument::pictureSize(std::string const& path)
{
    auto image = static_cast<HPDF_Image>(load(path));
    if (!image)
        return std::nullopt;
    return PictureSize { static_cast<int>(HPDF_Image_GetWidth(image)),
        static_cast<int>(HPDF_Image_GetHeight(image)) };
}

bool PdfDocument::addPicture(std::string const& path, float x, float y, float scale)
{
    if (!needsPage(("the picture " + path).c_str()))
        return false;
    auto image = static_cast<HPDF_Image>(load(path));
    if (!image)
        return false;
    auto w = static_cast<float>(HPDF_Image_GetWidth(image)) * scale;
    auto h = static_cast<float>(HPDF_Image_GetHeight(image)) * scale;
    if (HPDF_Page_DrawImage(m_impl->page, image, x, y, w, h) != HPDF_OK)
        return fail("cannot place the picture " + path);
    return true;
}

void PdfDocument::rememberWhole(std::string const& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (auto identity = identityOf(path, file.handle()))
        checkedPictures().add(*identity);
}

} // namespace Platform
