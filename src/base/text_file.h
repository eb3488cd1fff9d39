#pragma once
// Text files: reading bounded lines from regular files, and writing files that replace their
// predecessors only once the whole new content is on disk.
#include "base/line_reader.h"
#include "base/replacing_file.h"
