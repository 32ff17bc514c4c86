/*
 * Turns a listing of days into the rows of one flat list and answers a view's questions about
 * them. setListing builds the rows; the other methods read them together with the sections and the
 * store. A row holds only numbers, which lead through its section to a place in the store's day,
 * so texts are looked up anew on each call. Once the store has changed, an entry may therefore be
 * gone until the next setListing, and the methods that read one allow for that. To find a row
 * again after a new listing, take its identity before and pass it to rowOf afterwards.
 */
#include "app/notebook/ui/notebook_list_model.h"

#include "app/picker/ui/qt_text.h"
#include "platform/base/text.h"

namespace wf {

NotebookListModel::NotebookListModel(const NotebookStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store) {}

// Sections with 2, 0 and 1 entries give seven rows: header, two entries, divider, then header,
// entry, divider. The empty section gets no rows but still counts in s, which must stay an index
// into sections_. All of it happens between begin and end of the reset, so a view doesn't meet new
// sections with old rows.
void NotebookListModel::setListing(std::vector<NotebookListing::Section> sections, std::string todayKey) {
  beginResetModel();
  sections_ = std::move(sections);
  todayKey_ = std::move(todayKey);
  rows_.clear();
  for (std::uint32_t s = 0; s < sections_.size(); ++s) {
    const auto count = static_cast<std::uint32_t>(sections_[s].entries.size());
    if (count == 0) continue;
    rows_.push_back({Kind::header, s, 0});
    for (std::uint32_t p = 0; p < count; ++p) rows_.push_back({Kind::entry, s, p});
    rows_.push_back({Kind::divider, s, 0});
  }
  endResetModel();
}

int NotebookListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

// The pointer leads to the store's own element, so use it before the store changes. Null means a
// row out of range, a header or divider, or an entry whose day or place no longer exists.
const NotebookEntry* NotebookListModel::entry(int row) const {
  if (row < 0 || row >= rowCount()) return nullptr;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (r.kind != Kind::entry) return nullptr;
  const auto& section = sections_[r.section];
  auto day = store_.entries().find(section.key);
  if (day == store_.entries().end()) return nullptr;
  // The section lists places within the store's day: with entries {0, 3}, the row at position 1
  // shows the day's entry 3.
  const std::size_t at = section.entries[r.position];
  return at < day->second.size() ? &day->second[at] : nullptr;
}

std::string NotebookListModel::dayTitle(std::uint32_t section) const { return store_.dayTitle(sections_[section].key); }

QVariant NotebookListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  // Answered before the switch on kind, so dividers have a day key as well.
  if (role == dayKeyRole) return qtString(sections_[r.section].key);
  if (role != Qt::DisplayRole) return {};
  const auto handedOver = [this](QString text) {
    // Counts UTF-16 units, not letters: an emoji outside the basic plane adds 2.
    charactersHandedOver_ += static_cast<std::size_t>(text.size());
    return text;
  };
  switch (r.kind) {
    case Kind::header: return handedOver(qtString(dayTitle(r.section)));
    case Kind::entry:
      if (const NotebookEntry* e = entry(index.row())) return handedOver(qtString(e->text));
      return {};
    case Kind::divider: return {};
  }
  return {};
}

namespace {

// The start of `text` that holds its first `units` UTF-16 units; all of a
// shorter text.
std::string_view utf16Start(std::string_view text, std::size_t units) {
  // For a text that starts with such an emoji and units of 1, this call fails inside the pair; the
  // next one asks for 2 and gets its four bytes. The result can thus be one unit longer than
  // asked, but holds no half letter.
  if (auto end = utf8OffsetOfUtf16(text, units)) return text.substr(0, *end);
  // The units end inside a surrogate pair, or the text is shorter.
  if (auto end = utf8OffsetOfUtf16(text, units + 1)) return text.substr(0, *end);
  return text;
}

}  // namespace

// The row must be in range, as it isn't checked here. Only the start of an entry's text is
// converted, so a long note costs little.
QString NotebookListModel::displayStart(int row, std::size_t units) const {
  const Row& r = rows_[static_cast<std::size_t>(row)];
  // Declared outside the switch because text points into it until the conversion below.
  std::string title;
  std::string_view text;
  switch (r.kind) {
    case Kind::header:
      title = dayTitle(r.section);
      text = title;
      break;
    case Kind::entry:
      if (const NotebookEntry* e = entry(row)) text = e->text;
      break;
    case Kind::divider: break;
  }
  QString start = qtString(utf16Start(text, units));
  charactersHandedOver_ += static_cast<std::size_t>(start.size());
  return start;
}

QModelIndexList NotebookListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                         Qt::MatchFlags flags) const {
  // Whatever isn't a plain search for a start among this model's own rows goes to Qt's search,
  // which reads whole texts through data().
  if (role != Qt::DisplayRole || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
      flags.testFlag(Qt::MatchRecursive) || !start.isValid() || start.model() != this)
    return QAbstractListModel::match(start, role, value, hits, flags);
  // As Qt's own: from the start row down, then from the top when it wraps.
  const QString prefix = value.toString();
  const Qt::CaseSensitivity sensitivity = flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  QModelIndexList found;
  const auto look = [&](int from, int to) {
    // The limit counts hits from both passes, and -1 lifts it. Each row is read only as far as the
    // prefix is long: one unit for a typed "z".
    for (int row = from; row < to && (hits == -1 || found.size() < hits); ++row)
      if (displayStart(row, static_cast<std::size_t>(prefix.size())).startsWith(prefix, sensitivity))
        found.append(index(row));
  };
  look(start.row(), rowCount());
  // From row 4 of 6 the passes cover 4 and 5, then 0 to 3, so the start row isn't looked at twice.
  if (flags.testFlag(Qt::MatchWrap)) look(0, start.row());
  return found;
}

// Row numbers shift with each listing, while the kind, day key and entry id don't. Headers and
// dividers carry a default Uuid.
std::optional<NotebookListModel::RowIdentity> NotebookListModel::identity(int row) const {
  if (row < 0 || row >= rowCount()) return std::nullopt;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  RowIdentity identity{r.kind, sections_[r.section].key, Uuid()};
  if (r.kind == Kind::entry) {
    const NotebookEntry* e = entry(row);
    if (!e) return std::nullopt;
    identity.entryID = e->id;
  }
  return identity;
}

std::optional<int> NotebookListModel::rowOf(const RowIdentity& identity) const {
  // Section by section, so each day is looked up once.
  int row = 0;
  for (const auto& section : sections_) {
    // Must skip the same sections as setListing, or the numbers counted here would drift from the
    // real rows. With two entries first, the header is 0, the divider 3 and the next header 4.
    if (section.entries.empty()) continue;
    const int header = row;
    const int divider = row + 1 + static_cast<int>(section.entries.size());
    row = divider + 1;
    if (identity.kind != Kind::entry) {
      if (section.key != identity.dayKey) continue;
      return identity.kind == Kind::header ? header : divider;
    }
    auto day = store_.entries().find(section.key);
    if (day == store_.entries().end()) continue;
    for (std::size_t p = 0; p < section.entries.size(); ++p) {
      const std::size_t at = section.entries[p];
      // Entries are matched by id alone, whatever day the identity names.
      if (at < day->second.size() && day->second[at].id == identity.entryID) return header + 1 + static_cast<int>(p);
    }
  }
  return std::nullopt;
}

// A day without listed entries has no header and gives nullopt.
std::optional<int> NotebookListModel::headerRow(std::string_view dayKey) const {
  for (int row = 0; row < rowCount(); ++row) {
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (r.kind == Kind::header && sections_[r.section].key == dayKey) return row;
  }
  return std::nullopt;
}

}  // namespace wf
