/*
 * Shows a "Please Wait" window whose lower line names the current step. The constructor opens it
 * and keeps its index; Close, which the destructor also calls, zeroes that index, after which
 * further calls do nothing.
 */
#include "velt/counter/progresswindow.h"

#include <string>

#include "velt/lib/display.h"

namespace velt {

ProgressWindow::ProgressWindow(Console& con, std::string_view step) : con_(con) {
  OpenWindow(con_, 20, 30, 4, 40, PairAttr(con_, 7, 1), 2, 2, 0);
  index_ = con_.windowCount;
  WriteCentered(con_, 1, "Please Wait......");
  Step(step);
}

ProgressWindow::~ProgressWindow() { Close(); }

void ProgressWindow::Step(std::string_view step) {
  if (index_ == 0) return;
  const WindowEntry& w = con_.windows[static_cast<std::size_t>(index_)];
  QFILL(con_, w.row + 2, w.col + 1, 1, w.cols - 2, ' ', w.attr);
  QPRINTC(con_, w.row + 2, w.col, w.col + w.cols, step, w.attr);
  ParkCursor(con_);
  con_.plat.Present();
}

void ProgressWindow::Close() {
  // Closes the window only while it is the newest, so another one is not closed in its place.
  if (index_ != 0 && con_.windowCount == index_) CloseWindow(con_);
  index_ = 0;
}

}  // namespace velt
