#include "platform/services/NameKeys.h"

#include <cassert>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uversion.h>
#include <vector>

namespace Platform {

namespace {

// The collator RegionComparer uses through QCollator for en-US: normalisation on,
// tertiary strength (case counts after letters and accents), no numeric ordering,
// punctuation not ignored.
struct Collator {
    UCollator* collator { nullptr };

    Collator()
    {
        UErrorCode status = U_ZERO_ERROR;
        collator = ucol_open("en_US", &status);
        assert(U_SUCCESS(status) && "NameKeys: the ICU collation data for en_US is missing; install libicu");
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
        ucol_setAttribute(collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~Collator() { ucol_close(collator); }
};

UCollator* collator()
{
    static Collator const c;
    return c.collator;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out(text.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
        text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

// Runs one of ICU's string-to-string functions, growing the buffer when it asks for more.
template<typename Function> std::u16string transform(std::u16string const& in, Function&& function)
{
    std::u16string out(in.size() + 8, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = function(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
            reinterpret_cast<UChar const*>(in.data()), static_cast<int32_t>(in.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<size_t>(length) + 1, u'\0');
            continue;
        }
        if (U_FAILURE(status))
            return in;
        out.resize(static_cast<size_t>(length));
        return out;
    }
    return in;
}

// The marks that write accents over or under a letter; other combining marks (the vowel
// signs of Indic scripts, for instance) are part of the letters and stay.
bool isAccent(UChar32 c)
{
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
        || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

// Letters whose stroke is not a separable accent in Unicode but reads as one.
char16_t const* strokeFree(UChar32 c)
{
    switch (c) {
    case 0x0142: // ł
        return u"l";
    case 0x00F8: // ø
        return u"o";
    case 0x0111: // đ
    case 0x00F0: // ð
        return u"d";
    case 0x0127: // ħ
        return u"h";
    case 0x0131: // ı
        return u"i";
    case 0x0167: // ŧ
        return u"t";
    default:
        return nullptr;
    }
}

} // namespace

std::string NameKeys::sortKey(std::string_view name)
{
    auto text = toUtf16(name);
    std::string key(16 + text.size() + text.size() / 2, '\0');
    auto const* chars = reinterpret_cast<UChar const*>(text.data());
    auto length = static_cast<int32_t>(text.size());
    int32_t size = ucol_getSortKey(
        collator(), chars, length, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    if (size > static_cast<int32_t>(key.size())) {
        key.assign(static_cast<size_t>(size), '\0');
        size = ucol_getSortKey(collator(), chars, length, reinterpret_cast<uint8_t*>(key.data()), size);
    }
    // ICU ends the key with a zero byte, which adds nothing to the comparison.
    key.resize(size > 0 ? static_cast<size_t>(size - 1) : 0);
    return key;
}

std::string NameKeys::searchForm(std::string_view text)
{
    auto lower
        = transform(toUtf16(text), [](UChar* out, int32_t cap, UChar const* in, int32_t n, UErrorCode* s) {
              return u_strToLower(out, cap, in, n, "en_US", s);
          });
    UErrorCode status = U_ZERO_ERROR;
    UNormalizer2 const* nfd = unorm2_getNFDInstance(&status);
    if (U_SUCCESS(status)) {
        lower = transform(lower, [nfd](UChar* out, int32_t cap, UChar const* in, int32_t n, UErrorCode* s) {
            return unorm2_normalize(nfd, in, n, out, cap, s);
        });
    }
    std::u16string bare;
    bare.reserve(lower.size());
    for (size_t i = 0; i < lower.size();) {
        UChar32 c;
        U16_NEXT(lower.data(), i, lower.size(), c);
        // Invisible format characters (zero-width spaces and joiners, direction marks)
        // are dropped and every kind of blank reads as a plain one, so that a name stored
        // with a no-break space is found by a typed blank.
        auto type = u_charType(c);
        if (c == 0 || isAccent(c) || type == U_FORMAT_CHAR)
            continue;
        if (type == U_SPACE_SEPARATOR) {
            bare += u' ';
            continue;
        }
        if (auto const* plain = strokeFree(c)) {
            bare += plain;
            continue;
        }
        char16_t units[2];
        size_t n = 0;
        U16_APPEND_UNSAFE(units, n, c);
        bare.append(units, n);
    }
    auto folded = transform(bare, [](UChar* out, int32_t cap, UChar const* in, int32_t n, UErrorCode* s) {
        return u_strFoldCase(out, cap, in, n, U_FOLD_CASE_DEFAULT, s);
    });
    std::string utf8(folded.size() * 3 + 1, '\0');
    int32_t length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length,
        reinterpret_cast<UChar const*>(folded.data()), static_cast<int32_t>(folded.size()), &status);
    utf8.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return utf8;
}

std::string NameKeys::version()
{
    UVersionInfo collation;
    ucol_getVersion(collator(), collation);
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    char collationText[U_MAX_VERSION_STRING_LENGTH];
    char unicodeText[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(collation, collationText);
    u_versionToString(unicode, unicodeText);
    // The last part changes whenever searchForm's own rules change.
    return std::string("en_US collation ") + collationText + ", Unicode " + unicodeText + ", search form 2";
}

} // namespace Platform
