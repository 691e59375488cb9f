// What a run says when it ends, in the same words on the command line and on the screen's bottom
// row: what it wrote ("build: 37 orders written"), or which file failed and why ("cannot write
// "build": No space left on device"). File names stay code page 437 text, as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_error.h"
#include "shell/app.h"

namespace quorvane {

// What a file of order lines holds, for the note: "order" for build orders, "line" for
// commission lines.
enum class Written { kOrders, kLines };

// "NAME: N orders written" (or "1 order", "N lines").
std::string WrittenNote(std::string_view file, std::int64_t count, Written what);

// "cannot read "NAME": REASON" when the file that failed is the report the run read, "cannot
// write "NAME": REASON" otherwise.
std::string FailureNote(const FileError& failure, std::string_view report);

// What the main menu shows after a run: `written` when nothing failed, the failure otherwise.
void NoteRun(App& app, const FileError& failure, std::string_view report, std::string written);
// For a flow the user backed out of once its output was accepted: the empty output is the run's
// whole result and is committed; the note says so, or why it could not be.
void NoteCommitted(App& app, std::string_view output, Written what);

}  // namespace quorvane
