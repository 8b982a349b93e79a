// Build-time tool: turns the user-interface dictionaries (one UTF-8 TSV per
// language, "key<TAB>value" per line) into constant C++ tables, so the program
// reads no file to translate a text. Any malformed line stops the build with
// the file and line, because a silently dropped entry would show up only as an
// untranslated label somewhere.
//
// Usage: TranslateTableGenerator <output.cpp> <code>=<file.tsv>...
//
// Plain C++ without Qt on purpose: it must run on a fresh machine before the
// library exists.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string key;
    std::u32string value;
};

struct Language {
    std::string code;
    std::vector<Entry> entries;
};

[[noreturn]] void fail(const std::string& where, const std::string& message)
{
    std::cerr << where << ": error: " << message << '\n';
    std::exit(1);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool decodeUtf8(const std::string& in, std::u32string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size();) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        char32_t cp = 0;
        size_t extra = 0;
        char32_t min = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
            min = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
            min = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            if (i + k >= in.size())
                return false;
            const auto b = static_cast<unsigned char>(in[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        out.push_back(cp);
        i += extra + 1;
    }
    return true;
}

bool isKeyStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isKeyChar(char c) { return isKeyStart(c) || (c >= '0' && c <= '9'); }

bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029; }

Language readLanguage(const std::string& code, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        fail(path, "cannot be read");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    if (text.empty())
        fail(path, "is empty");
    if (text.back() != '\n')
        text.push_back('\n');

    Language language{code, {}};
    std::map<std::string, size_t> lineOfKey;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = path + ":" + std::to_string(lineNumber);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            fail(where, "empty line");
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            fail(where, "no tab between key and value");
        if (line.find('\t', tab + 1) != std::string::npos)
            fail(where, "more than one tab");
        Entry entry{line.substr(0, tab), {}};
        const std::string value = line.substr(tab + 1);
        if (entry.key.empty() || !isKeyStart(entry.key[0]))
            fail(where, "a key must begin with a letter or \"_\"");
        for (char c : entry.key)
            if (!isKeyChar(c))
                fail(where, "key \"" + entry.key + "\" holds a character other than letters, digits and \"_\"");
        if (value.empty())
            fail(where, "empty value for key \"" + entry.key + "\"");
        if (!decodeUtf8(value, entry.value))
            fail(where, "value is not valid UTF-8");
        for (char32_t cp : entry.value)
            if (isControl(cp))
                fail(where, "value holds a control character or line break");
        const auto [it, inserted] = lineOfKey.emplace(entry.key, lineNumber);
        if (!inserted)
            fail(where, "key \"" + entry.key + "\" already stands on line " + std::to_string(it->second));
        language.entries.push_back(std::move(entry));
    }
    return language;
}

// A char16_t literal body: printable ASCII as it is, everything else escaped,
// so the output does not depend on the compiler's source character set.
std::string literal(const std::u32string& text)
{
    std::string out;
    char buffer[16];
    for (char32_t cp : text) {
        if (cp == '"' || cp == '\\' || cp == '?') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp >= 0x20 && cp < 0x7F) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x10000) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(cp));
            out += buffer;
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(cp));
            out += buffer;
        }
    }
    return out;
}

size_t utf16Length(const std::u32string& text)
{
    size_t length = 0;
    for (char32_t cp : text)
        length += cp < 0x10000 ? 1 : 2;
    return length;
}

std::u32string widen(const std::string& ascii) { return std::u32string(ascii.begin(), ascii.end()); }

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output.cpp> <code>=<file.tsv>...\n";
        return 2;
    }
    const std::string outputPath = argv[1];
    std::vector<Language> languages;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq != 2 || !(arg[0] >= 'a' && arg[0] <= 'z') || !(arg[1] >= 'a' && arg[1] <= 'z'))
            fail(arg, "expected a two-letter lower-case language code, \"=\" and a file");
        languages.push_back(readLanguage(arg.substr(0, 2), arg.substr(3)));
    }

    std::ostringstream out;
    out << "// Generated by TranslateTableGenerator from app/prgutil/data/*.tsv. Do not edit.\n\n"
           "#include \"prgutil/TranslateTables.h\"\n\n"
           "namespace {\n\n";
    for (const Language& language : languages) {
        out << "constexpr TranslateTables::Entry table_" << language.code << "[] = {\n";
        for (const Entry& e : language.entries) {
            const std::u32string key = widen(e.key);
            out << "    {u\"" << literal(key) << "\", " << utf16Length(key) << ", u\"" << literal(e.value) << "\", "
                << utf16Length(e.value) << "},\n";
        }
        out << "};\n\n";
    }
    out << "} // namespace\n\n"
           "std::span<const TranslateTables::Entry> TranslateTables::table(QStringView languageCode)\n{\n";
    for (const Language& language : languages)
        out << "    if (languageCode == u\"" << language.code << "\")\n        return table_" << language.code
            << ";\n";
    out << "    return {};\n}\n";

    std::ofstream file(outputPath, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush())
        fail(outputPath, "cannot be written");
    return 0;
}
