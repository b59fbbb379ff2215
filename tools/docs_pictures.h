// docs_pictures.h - the pictures of the docs tree (docs/snapshots): every
// screen of every lesson in one run, and a magnified sheet of the digits per
// display adapter. They are written, or checked against the files there.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/lesson_list.h"

namespace docs_pictures {

// Writes the tree under `dir`: lessonN/page-01.png ... for each lesson (N its number) (the
// lesson run with its clock at 09:00:00.00, Enter typed at every footer and
// the letters a, b, c, d in turn in the quiz; a picture each time the lesson
// waits for a key on a changed screen, earlier page-*.png files removed) on
// vga, the same runs on the 200-line adapters under cga/lessonN/ and
// cga4/lessonN/, one run of Level 9 in each language beside English under
// es/lesson9/, fr/lesson9/, de/lesson9/, it/lesson9/ and pt/lesson9/ (vga), and digits/ADAPTER.png for
// each adapter. Returns the paths
// written.
// With `digits` false the tree has the lessons' runs alone (the example
// lessons' tree, docs/snapshots/examples).
std::vector<std::string> Write(const std::filesystem::path& dir, const std::vector<ListedLesson>& lessons,
                               bool digits = true);

// Makes the same pictures and compares them, pixel by pixel, with those
// under `dir`. Returns one line per picture that differs, is missing or is
// left over; empty when the tree is up to date.
std::vector<std::string> Check(const std::filesystem::path& dir, const std::vector<ListedLesson>& lessons,
                               bool digits = true);

}  // namespace docs_pictures
