#include "core/walks.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/utf8.h>

#include "core/fs_ops.hpp"
#include "core/json_text.hpp"
#include "core/unicode.hpp"

namespace verdel::core {

std::string hits_json(const std::vector<SearchHit>& hits) {
    std::string out = "[";
    for (const SearchHit& hit : hits) {
        if (out.size() > 1) out += ',';
        out += "{\"path\":";
        append_json_string(out, hit.path);
        out += ",\"name\":";
        append_json_string(out, hit.name);
        out += ",\"line\":";
        out += std::to_string(hit.line);
        out += ",\"text\":";
        append_json_string(out, hit.text);
        out += '}';
    }
    out += ']';
    return out;
}

namespace {

// ---- names -------------------------------------------------------------------

bool is_ascii(std::string_view text) {
    // Eight bytes at a time: any byte with its top bit set ends ASCII.
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        bits |= word;
    }
    for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
    return (bits & 0x8080808080808080u) == 0;
}

constexpr std::array<unsigned char, 256> make_ascii_lower() {
    std::array<unsigned char, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        table[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    }
    return table;
}

constexpr auto ascii_lower = make_ascii_lower();

// A name or path as text: ill-formed UTF-8 becomes U+FFFD.
std::string as_text(std::string&& bytes) { return is_ascii(bytes) ? std::move(bytes) : to_valid_utf8(bytes); }

// The full lower-case form; ASCII text needs no tables.
std::string lower_form(std::string_view text) {
    if (!is_ascii(text)) return to_lower(text);
    std::string lower{text};
    for (char& c : lower) c = static_cast<char>(ascii_lower[static_cast<unsigned char>(c)]);
    return lower;
}

bool is_skipped_folder(std::string_view name) {
    return name.starts_with('.') || name == "dist" || name == "target" || name == "node_modules";
}

bool ends_with_any(std::string_view lower, std::initializer_list<std::string_view> endings) {
    return std::any_of(endings.begin(), endings.end(),
                       [&](std::string_view ending) { return lower.ends_with(ending); });
}

bool is_markdown(std::string_view lower_name) { return ends_with_any(lower_name, {".md", ".markdown"}); }

bool is_kept_kind(std::string_view lower_name) {
    return ends_with_any(lower_name,
                         {".md", ".markdown", ".png", ".jpg", ".jpeg", ".gif", ".webp", ".svg", ".bmp"});
}

// ---- listing -----------------------------------------------------------------

struct Entry {
    std::string name;
    bool is_folder;  // a directory itself, not a link to one
};

struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The entries of `dir` in the system's order, without "." and "..".
Result<std::vector<Entry>> list_folder(const std::string& dir) {
    std::unique_ptr<DIR, CloseDir> stream{::opendir(dir.c_str())};
    if (!stream) return os_error(errno);
    std::vector<Entry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0) return os_error(errno);
            return entries;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool is_folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(stream.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                return os_error(errno);
            }
            is_folder = S_ISDIR(st.st_mode);
        }
        entries.push_back({std::string{name}, is_folder});
    }
}

// ---- tree ----------------------------------------------------------------------

struct Kept {
    std::string name;
    std::string key;  // the lower-case name
    bool is_folder;
};

// The entries of `dir` that the tree keeps, in tree order: folders first, then
// by lower-case name byte by byte, equal names in listing order. Folders are
// kept here on their name alone; whether they hold anything comes later.
Result<std::vector<Kept>> kept_entries(const std::string& dir, bool show_all, bool& listed_any) {
    auto entries = list_folder(dir);
    if (!entries) return Error{entries.error()};
    listed_any = !entries->empty();
    std::vector<Kept> kept;
    kept.reserve(entries->size());
    for (Entry& entry : *entries) {
        if (entry.is_folder && is_skipped_folder(entry.name)) continue;
        std::string key = lower_form(entry.name);
        if (!entry.is_folder && !show_all && !is_kept_kind(key)) continue;
        kept.push_back({std::move(entry.name), std::move(key), entry.is_folder});
    }
    // Sorted by position, so that the names themselves move only once.
    std::vector<std::uint32_t> order(kept.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (kept[a].is_folder != kept[b].is_folder) return kept[a].is_folder;
        return kept[a].key < kept[b].key;
    });
    std::vector<Kept> sorted;
    sorted.reserve(kept.size());
    for (const std::uint32_t i : order) sorted.push_back(std::move(kept[i]));
    return sorted;
}

struct Walked {
    bool listed_any;   // the folder listed an entry of any kind
    std::size_t kept;  // nodes kept at its level
};

// Walks `dir` into `out`, which receives the kept nodes in tree order: each
// level between begin_level and end_level, a folder's level right after its
// begin_folder. A folder whose subtree keeps nothing is dropped after its
// walk unless it is truly empty or everything is shown.
template <class TreeOut>
Result<Walked> walk_tree(const std::string& dir, bool show_all, TreeOut& out) {
    bool listed_any = false;
    auto kept = kept_entries(dir, show_all, listed_any);
    if (!kept) return Error{kept.error()};
    out.begin_level();
    std::size_t count = 0;
    for (Kept& entry : *kept) {
        if (!entry.is_folder) {
            out.file(dir, entry.name);
            ++count;
            continue;
        }
        out.begin_folder(dir, entry.name);
        auto sub = walk_tree(join_path(dir, entry.name), show_all, out);
        if (!sub) return Error{sub.error()};
        if (!show_all && sub->listed_any && sub->kept == 0) {
            out.drop_folder();
        } else {
            out.end_folder();
            ++count;
        }
    }
    out.end_level();
    return Walked{listed_any, count};
}

// Builds the records.
class TreeRecords {
  public:
    void begin_level() { levels_.emplace_back(); }
    void end_level() {
        std::vector<TreeNode> nodes = std::move(levels_.back());
        levels_.pop_back();
        if (levels_.empty()) {
            result_ = std::move(nodes);
        } else {
            levels_.back().back().children = std::move(nodes);
        }
    }
    void file(const std::string& dir, const std::string& name) {
        levels_.back().push_back(
            {as_text(std::string{name}), as_text(join_path(dir, name)), false, std::nullopt});
    }
    void begin_folder(const std::string& dir, const std::string& name) {
        levels_.back().push_back({as_text(std::string{name}), as_text(join_path(dir, name)), true, {}});
    }
    void end_folder() {}
    void drop_folder() { levels_.back().pop_back(); }
    std::vector<TreeNode> take() { return std::move(result_); }

  private:
    std::vector<std::vector<TreeNode>> levels_;
    std::vector<TreeNode> result_;
};

// Writes the JSON text of the records as it goes, never holding them.
class TreeJson {
  public:
    void begin_level() {
        out_ += '[';
        counts_.push_back(0);
    }
    void end_level() {
        out_ += ']';
        counts_.pop_back();
    }
    void file(const std::string& dir, const std::string& name) {
        begin_node(dir, name);
        out_ += ",\"is_dir\":false,\"children\":null}";
    }
    void begin_folder(const std::string& dir, const std::string& name) {
        folder_starts_.push_back(out_.size());
        begin_node(dir, name);
        out_ += ",\"is_dir\":true,\"children\":";
    }
    void end_folder() {
        out_ += '}';
        folder_starts_.pop_back();
    }
    void drop_folder() {
        out_.resize(folder_starts_.back());
        folder_starts_.pop_back();
        --counts_.back();
    }
    std::string take() { return std::move(out_); }

  private:
    // A path is the folder's path joined with the name (join_path). The two
    // are escaped on their own (a separator never needs it), the folder once
    // for all its entries.
    void begin_node(const std::string& dir, const std::string& name) {
        if (counts_.back()++ > 0) out_ += ',';
        if (dir != folder_) {
            folder_ = dir;
            folder_json_.clear();
            append_json_string(folder_json_, dir);
            folder_json_.pop_back();  // the closing quote
            if (!dir.empty() && dir.back() != '/') folder_json_ += '/';
        }
        name_json_.clear();
        append_json_string(name_json_, name);
        out_ += "{\"name\":";
        out_ += name_json_;
        out_ += ",\"path\":";
        out_ += folder_json_;
        out_.append(name_json_, 1);  // without the opening quote
    }

    std::string out_;
    std::vector<std::size_t> counts_;         // nodes written, per open level
    std::vector<std::size_t> folder_starts_;  // where each open folder's node begins
    std::string folder_;                      // the folder of the last path written
    std::string folder_json_;                 // the same as JSON with its separator, opening quote only
    std::string name_json_;
};

// ---- search: finding bytes -------------------------------------------------------

// Finds a needle in a text byte by byte, ASCII letters without regard to
// case. Candidates are screened sixteen positions at a time by the needle's
// first and last bytes.
class AsciiCaseFinder {
  public:
    explicit AsciiCaseFinder(std::string_view needle) : needle_(needle) {
        for (char& c : needle_) c = static_cast<char>(ascii_lower[static_cast<unsigned char>(c)]);
        if (!needle_.empty()) {
            first_ = static_cast<unsigned char>(needle_.front());
            last_ = static_cast<unsigned char>(needle_.back());
        }
    }

    bool empty() const { return needle_.empty(); }

    // The first position at or after `from` where the needle starts, or npos.
    std::size_t find(std::string_view text, std::size_t from = 0) const {
        const std::size_t n = needle_.size();
        if (n > text.size() || from > text.size() - n) return std::string_view::npos;
        const std::size_t last_start = text.size() - n;
        const char* base = text.data();
        std::size_t i = from;
#if defined(__SSE2__)
        const __m128i first = _mm_set1_epi8(static_cast<char>(first_));
        const __m128i last = _mm_set1_epi8(static_cast<char>(last_));
        const __m128i first_fold = _mm_set1_epi8(static_cast<char>(fold_bit(first_)));
        const __m128i last_fold = _mm_set1_epi8(static_cast<char>(fold_bit(last_)));
        for (; i + 16 <= last_start + 1; i += 16) {
            const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
            const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + n - 1));
            const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(head, first_fold), first),
                                               _mm_cmpeq_epi8(_mm_or_si128(tail, last_fold), last));
            for (auto mask = static_cast<unsigned>(_mm_movemask_epi8(both)); mask != 0; mask &= mask - 1) {
                const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
                if (matches_at(base + at)) return at;
            }
        }
#endif
        for (; i <= last_start; ++i) {
            if (ascii_lower[static_cast<unsigned char>(base[i])] == first_ && matches_at(base + i)) {
                return i;
            }
        }
        return std::string_view::npos;
    }

  private:
    // The bit that makes an ASCII capital lower-case, for a lower-case letter.
    static unsigned char fold_bit(unsigned char c) { return c >= 'a' && c <= 'z' ? 0x20 : 0; }

    bool matches_at(const char* at) const {
        for (std::size_t k = 0; k < needle_.size(); ++k) {
            if (ascii_lower[static_cast<unsigned char>(at[k])] != static_cast<unsigned char>(needle_[k])) {
                return false;
            }
        }
        return true;
    }

    std::string needle_;
    unsigned char first_ = 0;
    unsigned char last_ = 0;
};

// ---- search: matching lines ----------------------------------------------------

// The longest run of characters whose lower-case sources are plain (see
// has_plain_lower_sources) in a lower-case text.
std::string_view longest_plain_run(std::string_view lower) {
    std::string_view best;
    const auto* s = reinterpret_cast<const uint8_t*>(lower.data());
    const auto n = static_cast<int32_t>(lower.size());
    int32_t run = 0;
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c < 0 || !has_plain_lower_sources(static_cast<char32_t>(c))) {
            run = i;
        } else if (static_cast<std::size_t>(i - run) > best.size()) {
            best = lower.substr(static_cast<std::size_t>(run), static_cast<std::size_t>(i - run));
        }
    }
    return best;
}

// The lower-case query and what is known about the texts that can contain it.
//
// Matching compares lines in their full lower-case form. Lower-casing is
// costly, so it is done only where bytes alone cannot decide: when every
// character of the query is "plain" (its only sources are itself and, for an
// ASCII letter, the capital), a byte search with ASCII case folding finds
// exactly the lines whose lower-case form contains the query. For any other
// query the longest plain run of it (the anchor) must still be found that way
// in a matching line, so only lines holding the anchor are lower-cased.
class Query {
  public:
    explicit Query(std::string lower)
        : lower_(std::move(lower)),
          exact_(lower_),
          anchor_(longest_plain_run(lower_)),
          ascii_(is_ascii(lower_)),
          plain_(longest_plain_run(lower_).size() == lower_.size()),
          never_(lower_.find('\n') != std::string::npos) {  // lines hold no line feed
        // An ASCII query that is not plain holds "i" or "k", whose other
        // sources are U+0130 and the Kelvin sign; texts without those two are
        // matched exactly by the byte search.
        if (ascii_ && !plain_) {
            if (lower_.find('i') != std::string::npos) specials_.emplace_back("\xC4\xB0");
            if (lower_.find('k') != std::string::npos) specials_.emplace_back("\xE2\x84\xAA");
        }
    }

    const std::string& lower() const { return lower_; }
    bool never() const { return never_; }
    bool ascii() const { return ascii_; }
    const AsciiCaseFinder& exact() const { return exact_; }
    const AsciiCaseFinder& anchor() const { return anchor_; }

    // True when the byte search for the whole query decides alone in `text`.
    bool bytes_decide(std::string_view text) const {
        if (plain_) return true;
        if (!ascii_) return false;
        return std::none_of(specials_.begin(), specials_.end(),
                            [&](const AsciiCaseFinder& f) { return f.find(text) != std::string_view::npos; });
    }

  private:
    std::string lower_;
    AsciiCaseFinder exact_;
    AsciiCaseFinder anchor_;
    bool ascii_;
    bool plain_;
    bool never_;
    std::vector<AsciiCaseFinder> specials_;
};

// The first `count` characters of a UTF-8 text.
std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) {
            return text.substr(0, i);
        }
    }
    return text;
}

constexpr std::size_t hit_limit = 1000;
constexpr std::size_t hit_text_characters = 200;

// Adds the matching lines of one file; false once the hit list is full.
class FileSearch {
  public:
    FileSearch(const Query& query, const std::string& path, std::string_view text,
               std::vector<SearchHit>& hits, std::string& scratch)
        : query_(query), path_(path), text_(text), hits_(hits), scratch_(scratch) {}

    bool run() {
        const bool exact = query_.bytes_decide(text_);
        const AsciiCaseFinder& finder = exact ? query_.exact() : query_.anchor();
        if (finder.empty()) {
            // Nothing to screen with: every line is lower-cased.
            while (pos_ < text_.size()) {
                if (!take_line(pos_, false)) return !full_;
            }
            return true;
        }
        for (std::size_t at = finder.find(text_, pos_); at != std::string_view::npos;
             at = finder.find(text_, pos_)) {
            if (!take_line(at, exact)) return !full_;
        }
        return true;
    }

  private:
    // Moves to the line holding byte `at`, adds it when it matches (or when
    // `matched` says so already) and moves past it; false when the file is
    // done with (not UTF-8) or the list is full.
    bool take_line(std::size_t at, bool matched) {
        if (!checked_) {
            // The file counts only as UTF-8 text, checked at its first
            // candidate line: files without one never need the check.
            checked_ = true;
            if (!is_valid_utf8(text_)) return false;
        }
        const char* base = text_.data();
        const auto newlines = std::count(base + pos_, base + at, '\n');
        std::size_t start = pos_;
        if (newlines > 0) {
            line_ += static_cast<std::uint32_t>(newlines);
            start = text_.substr(0, at).rfind('\n') + 1;
        }
        const void* newline = std::memchr(base + at, '\n', text_.size() - at);
        const std::size_t end =
            newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - base) : text_.size();
        std::string_view line = text_.substr(start, end - start);
        if (newline && line.ends_with('\r')) line.remove_suffix(1);
        if (matched || line_matches(line)) add(line);
        pos_ = end + 1;
        ++line_;
        return !full_;
    }

    bool line_matches(std::string_view line) {
        if (is_ascii(line)) {
            // An ASCII line lower-cases to ASCII.
            return query_.ascii() && query_.exact().find(line) != std::string_view::npos;
        }
        to_lower_into(line, scratch_);
        return scratch_.find(query_.lower()) != std::string::npos;
    }

    void add(std::string_view line) {
        if (path_text_.empty()) {
            path_text_ = as_text(std::string{path_});
            name_ = path_text_.substr(path_text_.rfind('/') + 1);
        }
        const std::string_view text = first_characters(trim_white_space(line), hit_text_characters);
        hits_.push_back({path_text_, name_, line_, std::string{text}});
        full_ = hits_.size() >= hit_limit;
    }

    const Query& query_;
    const std::string& path_;
    std::string_view text_;
    std::vector<SearchHit>& hits_;
    std::string& scratch_;
    std::size_t pos_ = 0;     // start of line `line_`
    std::uint32_t line_ = 1;  // number of the line at `pos_`
    bool checked_ = false;
    bool full_ = false;
    std::string path_text_;
    std::string name_;
};

// Reads whole files into one buffer that grows as needed.
class FileReader {
  public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader() { close_folder(); }

    // The bytes of a regular file, or nothing when it cannot be read.
    std::optional<std::string_view> read(const std::string& path) {
        const int fd = open_file(path);
        if (fd < 0) return std::nullopt;
        const auto result = read_open(fd);
        ::close(fd);
        return result;
    }

  private:
    // Files come folder by folder, so each is opened relative to its folder,
    // which stays open until a file of another folder comes: the system then
    // looks up one name instead of the whole path.
    int open_file(const std::string& path) {
        constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0) return ::open(path.c_str(), flags);
        const std::string_view folder{path.data(), slash};
        if (folder_fd_ < 0 || folder != folder_) {
            close_folder();
            folder_.assign(folder);
            folder_fd_ = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_fd_ < 0) return ::open(path.c_str(), flags);
        }
        return ::openat(folder_fd_, path.c_str() + slash + 1, flags);
    }

    void close_folder() {
        if (folder_fd_ >= 0) ::close(folder_fd_);
        folder_fd_ = -1;
    }

    std::optional<std::string_view> read_open(int fd) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        // As many bytes as the system says the file has, in one read as a
        // rule; a file that reports no size is read until its end.
        const auto expected = static_cast<std::size_t>(st.st_size);
        if (capacity_ < expected) grow(expected, 0);
        std::size_t size = 0;
        for (;;) {
            if (size == capacity_) grow(std::max(capacity_ * 2, std::size_t{65536}), size);
            const std::size_t want = expected > size ? expected - size : capacity_ - size;
            const ssize_t n = ::read(fd, buffer_.get() + size, want);
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (n == 0) break;
            size += static_cast<std::size_t>(n);
            if (size == expected) break;
        }
        return std::string_view{buffer_.get(), size};
    }

    // Keeps the first `keep` bytes.
    void grow(std::size_t capacity, std::size_t keep) {
        auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
        if (keep > 0) std::memcpy(bigger.get(), buffer_.get(), keep);
        buffer_ = std::move(bigger);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::string folder_;
    int folder_fd_ = -1;
};

}  // namespace

Result<std::vector<TreeNode>> read_tree(const std::string& dir, bool show_all) {
    TreeRecords records;
    if (auto walked = walk_tree(dir, show_all, records); !walked) return Error{walked.error()};
    return records.take();
}

Result<std::string> read_tree_json(const std::string& dir, bool show_all) {
    TreeJson json;
    if (auto walked = walk_tree(dir, show_all, json); !walked) return Error{walked.error()};
    return json.take();
}

Result<void> collect_markdown_files(const std::string& dir, std::vector<std::string>& files) {
    auto entries = list_folder(dir);
    if (!entries) return Error{entries.error()};
    for (const Entry& entry : *entries) {
        if (entry.is_folder) {
            if (is_skipped_folder(entry.name)) continue;
            auto sub = collect_markdown_files(join_path(dir, entry.name), files);
            if (!sub) return sub;
        } else if (is_markdown(lower_form(entry.name))) {
            files.push_back(join_path(dir, entry.name));
        }
    }
    return {};
}

Result<std::vector<SearchHit>> search_dir(const std::string& dir, const std::string& query) {
    std::vector<SearchHit> hits;
    const std::string_view trimmed = trim_white_space(query);
    if (trimmed.empty()) return hits;
    const Query lower{to_lower(trimmed)};

    std::vector<std::string> files;
    if (auto walked = collect_markdown_files(dir, files); !walked) return Error{walked.error()};
    if (lower.never()) return hits;

    FileReader reader;
    std::string scratch;
    for (const std::string& path : files) {
        const auto text = reader.read(path);
        if (!text) continue;
        if (!FileSearch{lower, path, *text, hits, scratch}.run()) break;
    }
    return hits;
}

}  // namespace verdel::core
