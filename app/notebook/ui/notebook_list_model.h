#pragma once
// The notebook window's entry list as rows: for each section with entries
// to show, its header, one row per entry in the order shown, and the
// divider that closes it. A section without entries has no rows at all.
// Entries are read from the store when drawn, by their day and position;
// the window hands the model a new listing after every change.
#include <QAbstractListModel>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/notebook/notebook_listing.h"
#include "app/notebook/notebook_store.h"

namespace wf {

class NotebookListModel final : public QAbstractListModel {
 public:
  enum class Kind : std::uint8_t { header, entry, divider };
  struct Row {
    Kind kind = Kind::header;
    std::uint32_t section = 0;
    // For an entry: its place in the section's entries.
    std::uint32_t position = 0;
  };
  // The day key of a row's section.
  static constexpr int dayKeyRole = Qt::UserRole + 1;

  explicit NotebookListModel(const NotebookStore& store, QObject* parent = nullptr);

  void setListing(std::vector<NotebookListing::Section> sections, std::string todayKey);

  int rowCount(const QModelIndex& parent = {}) const override;
  // The header's day title, the entry's text; dayKeyRole for every row.
  QVariant data(const QModelIndex& index, int role) const override;
  // Qt's own search, but a search for rows whose text starts with a value
  // (what typing a letter in the list asks, row after row until one does:
  // possibly every note of the notebook) reads each row's text only as far
  // as the value reaches, which answers as the whole text would.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                        Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith | Qt::MatchWrap)) const override;

  const Row& row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
  const NotebookListing::Section& section(std::uint32_t section) const { return sections_[section]; }
  // The entry of an entry row; null for any other row.
  const NotebookEntry* entry(int row) const;
  std::string dayTitle(std::uint32_t section) const;
  bool isToday(std::uint32_t section) const { return sections_[section].key == todayKey_; }

  // What a row shows, kept across changes: the entry's id for an entry,
  // the day for a header or a divider.
  struct RowIdentity {
    Kind kind = Kind::header;
    std::string dayKey;
    Uuid entryID;
  };
  std::optional<RowIdentity> identity(int row) const;
  std::optional<int> rowOf(const RowIdentity& identity) const;
  // The header of a day's section; none when the day shows nothing.
  std::optional<int> headerRow(std::string_view dayKey) const;

  // How many characters (UTF-16 units) of entry texts and day titles the
  // model has made into Qt strings, for tests.
  std::size_t charactersHandedOver() const { return charactersHandedOver_; }

 private:
  // A row's display text, at least its first `units` UTF-16 units of it.
  QString displayStart(int row, std::size_t units) const;

  const NotebookStore& store_;
  std::vector<NotebookListing::Section> sections_;
  std::vector<Row> rows_;
  std::string todayKey_;
  mutable std::size_t charactersHandedOver_ = 0;
};

}  // namespace wf
