/*
 * Keeps the list of registered file formats and picks a reader or writer from it by file
 * extension. Reading and type detection hand a callback and a small search record to
 * ImageForAllPathCandidates; the callback returns its data pointer to go on and null to stop,
 * leaving the result in the record. Writing uses the given name without a search. The list lives
 * in the module state, so the module has to be started before formats are registered or looked up.
 */
#include "engine/core/base/EngineInstance.h"
#include "engine/core/base/FreeList.h"
#include "engine/core/image/Image.h"
#include "engine/core/image/ImageFile.h"
#include "engine/core/image/ImageModule.h"

#include <cstring>
#include <initializer_list>

namespace engine {
namespace {

// The dot and the terminator take the other 2 bytes, which leaves 18 of 20.
constexpr std::size_t kExtensionCharacters = kImageExtensionSize - 2;

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Writes the dot, then the converted characters: "Bmp" becomes ".bmp" or ".BMP". At the limit of
// 18 characters the terminator lands at index 19, the last byte of the buffer.
void StoreExtension(char* out, const char* extension, char (*convert)(char)) {
    out[0] = '.';
    std::size_t i = 0;
    for (; i < kExtensionCharacters && extension[i] != '\0'; ++i) {
        out[i + 1] = convert(extension[i]);
    }
    out[i + 1] = '\0';
}

bool Matches(const ImageFileFormat* format, const char* extension) {
    return std::strcmp(format->lowerExtension, extension) == 0 || std::strcmp(format->upperExtension, extension) == 0;
}

// Returns the text after the last c, or the whole text when c does not occur, so calls can be
// nested.
const char* LastOf(const char* text, char c) {
    const char* found = std::strrchr(text, c);
    return found != nullptr ? found + 1 : text;
}

// The extension with its dot, from the file name's last part; null when that part has none.
const char* ReadExtension(const char* name) {
    // Cutting at the separators first keeps a dot in a folder name from counting: "a.b\pic" leaves
    // "pic", which has no extension.
    const char* part = LastOf(LastOf(LastOf(name, ':'), '/'), '\\');
    return std::strrchr(part, '.');
}

bool Exists(const char* name) {
    return engineInstance->fileFuncs.FileExists(name) != 0;
}

struct ReadSearch {
    ImageFileReader reader;
    Image* image;
};

void* TryRead(char* candidate, void* data) {
    auto* search = static_cast<ReadSearch*>(data);
    if (Exists(candidate)) {
        search->image = search->reader(candidate);
    }
    // A file that exists but cannot be read does not end the search; the next candidate gets its
    // turn.
    return search->image == nullptr ? data : nullptr;
}

struct TypeSearch {
    const ImageFileFormat* formats;
    const char* found;
};

void* TryTypes(char* candidate, void* data) {
    auto* search = static_cast<TypeSearch*>(data);
    const std::size_t length = std::strlen(candidate);
    // All formats are tried on one candidate before the next, newest format first and lower case
    // before upper.
    for (const ImageFileFormat* format = search->formats; format != nullptr; format = format->next) {
        for (const char* extension : {format->lowerExtension, format->upperExtension}) {
            // The candidate's buffer has room for any extension after it.
            std::strcpy(candidate + length, extension);
            const bool exists = Exists(candidate);
            // Cut back to the bare name, which the next extension is appended to and which the
            // caller gets back.
            candidate[length] = '\0';
            if (exists) {
                // Points into the format record, so the result of ImageFindFileType is good only
                // until the formats are released.
                search->found = extension;
                return nullptr;
            }
        }
    }
    return data;
}

} // namespace

void ImageFormatsRelease(ImageModule* module) {
    while (ImageFileFormat* format = module->formats) {
        // Unlinked before it is freed, as the next pointer lies inside the record. The list ends
        // up empty.
        module->formats = format->next;
        engineInstance->freeListFree(module->fileFormats, format);
    }
}

std::int32_t ImageRegisterFileFormat(const char* extension, ImageFileReader reader, ImageFileWriter writer) {
    ImageModule* module = ImageModuleState();
    char lower[kImageExtensionSize];
    StoreExtension(lower, extension, AsciiLower);
    // Comparing the lower-case form alone is enough to find a duplicate: "BMP" and "bmp" meet in
    // one record, as do names that differ only after 18 characters.
    for (ImageFileFormat* format = module->formats; format != nullptr; format = format->next) {
        if (std::strcmp(format->lowerExtension, lower) == 0) {
            format->reader = reader != nullptr ? reader : format->reader;
            format->writer = writer != nullptr ? writer : format->writer;
            return 1;
        }
    }
    auto* format = static_cast<ImageFileFormat*>(engineInstance->freeListAlloc(module->fileFormats));
    if (format == nullptr) {
        return 0;
    }
    std::memcpy(format->lowerExtension, lower, sizeof lower);
    StoreExtension(format->upperExtension, extension, AsciiUpper);
    // Either function may be null in a new record; ImageRead and ImageWrite test for that before
    // calling.
    format->reader = reader;
    format->writer = writer;
    format->next = module->formats;
    module->formats = format;
    return 1;
}

Image* ImageRead(const char* name) {
    const char* extension = ReadExtension(name);
    if (extension == nullptr) {
        return nullptr;
    }
    const ImageFileFormat* format = ImageModuleState()->formats;
    while (format != nullptr && !Matches(format, extension)) {
        format = format->next;
    }
    if (format == nullptr || format->reader == nullptr) {
        return nullptr;
    }
    ReadSearch search{format->reader, nullptr};
    ImageForAllPathCandidates(name, 5, TryRead, &search);
    return search.image;
}

const char* ImageFindFileType(const char* name) {
    TypeSearch search{ImageModuleState()->formats, nullptr};
    // The spare bytes hold the longest stored extension: dot, 18 characters and terminator make
    // 20.
    ImageForAllPathCandidates(name, kImageExtensionSize, TryTypes, &search);
    return search.found;
}

Image* ImageWrite(Image* image, const char* name) {
    const char* extension = std::strrchr(name, '.');
    if (extension == nullptr) {
        return nullptr;
    }
    for (const ImageFileFormat* format = ImageModuleState()->formats; format != nullptr; format = format->next) {
        if (Matches(format, extension) && format->writer != nullptr) {
            return format->writer(image, name);
        }
    }
    return nullptr;
}

// The caller gets one image to destroy, or null with nothing left over: a missing mask or a failed
// merge destroys the picture too.
Image* ImageReadMaskedImage(const char* name, const char* maskName) {
    Image* image = ImageRead(name);
    if (image == nullptr || maskName == nullptr || maskName[0] == '\0') {
        return image;
    }
    Image* mask = ImageRead(maskName);
    if (mask == nullptr) {
        ImageDestroy(image);
        return nullptr;
    }
    Image* masked = ImageApplyMask(image, ImageMakeMask(mask));
    // The alpha has been copied into the picture by now, so the mask can go whether or not the
    // merge succeeded.
    ImageDestroy(mask);
    if (masked == nullptr) {
        ImageDestroy(image);
    }
    return masked;
}

} // namespace engine
