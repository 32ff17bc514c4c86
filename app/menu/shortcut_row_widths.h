#pragma once
// How a shortcut row shares the room right of its key column between its
// title and its detail. The title is what a person reads to pick the row,
// so it keeps its width and the detail takes what is left; only a title
// wider than the whole room is cut. Widths in points.
namespace wf {

struct ShortcutRowWidths {
  // The room the title is drawn in: its whole width, more when the detail
  // leaves space, less only when it is wider than the row.
  double title = 0;
  // The detail's width at the row's trailing edge: its whole width when it
  // fits beside the title, else what is left (nothing when the title fills
  // the row).
  double detail = 0;

  // `room` runs from the title's start to the row's trailing edge; the
  // title and the detail keep `gap` between them (kept even without a
  // detail, so a title reaches as far with or without one).
  static ShortcutRowWidths titleFirst(double room, double titleWidth, double detailWidth, double gap);
};

}  // namespace wf
