#include "app/menu/ui/menu_lines_model.h"

namespace wf {

void MenuLinesModel::setLines(std::vector<MenuLine> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int MenuLinesModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant MenuLinesModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const MenuLine& line = this->line(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: return QString::fromStdString(line.title);
    case Qt::ToolTipRole:
      if ((line.kind == MenuLine::Kind::meetingRow || line.kind == MenuLine::Kind::nextMeetingCard) &&
          line.symbolName)
        return QStringLiteral("A note exists");
      return {};
    case detailRole: return QString::fromStdString(line.kind == MenuLine::Kind::notebookRow && line.isCopied ? "Copied" : line.detail);
    case keyRole: return QString::fromStdString(line.key);
    case countRole: return static_cast<qulonglong>(line.count);
    case symbolRole: return line.symbolName ? QString::fromStdString(*line.symbolName) : QString();
    case copiedRole: return line.isCopied;
    case sectionRole: return QString::fromStdString(line.sectionID);
    default: return {};
  }
}

Qt::ItemFlags MenuLinesModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.row() >= rowCount()) return Qt::NoItemFlags;
  if (line(index.row()).click == MenuLine::Click::none) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace wf
