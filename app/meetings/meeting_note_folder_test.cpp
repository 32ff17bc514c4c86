/*
 * Checks, on real files in temporary folders, how a notes folder is opened, listed, searched for a
 * meeting's note and written to, and which Obsidian address a note gets. Most tests lay out files
 * through TempDir, open the folder with openFolder, call listMeetingNotes, openOrCreateNote or
 * createNoteFile, and compare the result with the expected references, outcome or error, often
 * also with the names left on disk. Fixtures mostly come from one helper that writes valid front
 * matter, so a file that must be left out differs from a listed one in the single point under
 * trial. Two tests change process-wide settings, one the umask, the other the file-size limit and
 * its signal, and restore them before judging the outcome.
 */
#include "app/meetings/meeting_note_folder.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "app/meetings/meeting_template.h"
#include "app/meetings/meeting_test_support.h"
#include "tests/support/file_checks.h"
#include "tests/support/temp_dir.h"

namespace wf {
namespace {

using test::readFile;
using test::TempDir;
using testing::ElementsAre;

// Builds a minimal meeting note: front matter, a blank line and a level-one heading. An empty
// start leaves the key out altogether instead of writing it without a value. The values go in
// unquoted, so they must be plain text without line feeds.
std::string note(std::string_view uid, std::string_view date, std::string_view start, std::string_view title) {
  std::string text = "---\nmeeting_uid: " + std::string(uid) + "\ndate: " + std::string(date) + "\n";
  if (!start.empty()) text += "start: " + std::string(start) + "\n";
  text += "---\n\n# " + std::string(title) + "\n";
  return text;
}

// Keeps the order of the listing, so an ElementsAre on the result checks the order as well as the
// choice of notes.
std::vector<std::string> urls(const std::vector<MeetingNoteRef>& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.url);
  return out;
}

using test::namesIn;

// Throws on failure because the ASSERT macros return without a value and cannot stand in a
// function that returns one. GoogleTest reports the escaping exception as a failure of the calling
// test.
MeetingNoteFolder openFolder(const std::string& path) {
  auto folder = MeetingNoteFolder::open(path);
  if (!folder) throw std::runtime_error(folder.error().description());
  // The dereferenced result is an lvalue, so without the move this would ask for a copy of the
  // folder.
  return std::move(*folder);
}

TEST(MeetingNoteFolder, RefusesALinkOrAFileAsTheFolder) {
  TempDir dir;
  const auto real = dir.mkdir("notes");
  const auto file = dir.write("file.md", "x");
  std::filesystem::create_directory_symlink(real, dir / "link");

  // The trailing slashes matter: path lookup follows a link that has a slash after it, so a check
  // on "link/" as given would see the real folder behind it. A plain file gets the same error as a
  // link.
  for (const auto& path : {dir / "link", dir / "link/", dir / "link//", file}) {
    SCOPED_TRACE(path);
    auto folder = MeetingNoteFolder::open(path);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), MeetingNoteError::unsafeFolder());
  }
  // A missing folder keeps its errno and is not reported as unsafe, so the user reads the system's
  // reason and not the advice about links.
  auto missing = MeetingNoteFolder::open(dir / "missing");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), MeetingNoteError::system(ENOENT));
  EXPECT_EQ(missing.error().description(), "No such file or directory");

  // A trailing slash is no fault on a real folder, and path() returns the text as it was given.
  auto good = MeetingNoteFolder::open(real + "/");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->path(), real + "/");
}

TEST(MeetingNoteError, DescriptionsAreTheUsersTexts) {
  // The base name goes in without its extension. The message adds ".md" and names the whole range:
  // the plain name, then (2) to (9).
  EXPECT_EQ(MeetingNoteError::namesTaken("2025-06-12 - Weekly sync").description(),
            "\u201C2025-06-12 - Weekly sync.md\u201D and \u201C2025-06-12 - Weekly sync (2).md\u201D to "
            "\u201C2025-06-12 - Weekly sync (9).md\u201D already exist.");
  EXPECT_EQ(MeetingNoteError::unsafeFolder().description(),
            "The meeting notes folder is a symbolic link or not a folder. Choose the folder itself in Settings > "
            "Meetings.");
  EXPECT_EQ(MeetingNoteError::system(EACCES).description(), "Permission denied");
}

TEST(MeetingNoteFolder, ListsNotesFilesFirstThenSubFoldersDepthFirstInNameOrder) {
  TempDir dir;
  dir.write("b.md", note("b", "2025-06-12", "10:00", "B"));
  dir.write("a.md", note("a", "2025-06-12", "", "A"));
  dir.write("A/z.md", note("az", "2025-06-12", "", "AZ"));
  dir.write("A/sub/y.md", note("ay", "2025-06-12", "", "AY"));
  dir.write("B/x.md", note("bx", "2025-06-12", "", "BX"));
  // From here on no fixture may be listed. This one and the next have complete front matter, so
  // only the extension keeps them out, and its case counts.
  dir.write("c.txt", note("txt", "2025-06-12", "", "not markdown"));
  dir.write("d.MD", note("upper", "2025-06-12", "", "extension case"));
  dir.write(".hidden.md", note("hidden", "2025-06-12", "", "H"));
  // The note's own name is fine here; the leading dot of its folder must keep the walk out.
  dir.write(".obsidian/x.md", note("obsidian", "2025-06-12", "", "O"));
  dir.write("plain.md", "# Just a note\n");
  dir.write("no-date.md", "---\nmeeting_uid: x\n---\n");
  // A quoted empty value counts as no value, which keeps the promise that a listed reference has a
  // uid.
  dir.write("empty-uid.md", "---\nmeeting_uid: ''\ndate: 2025-06-12\n---\n");
  // Both keys are present, but the block never closes, so it is not front matter.
  dir.write("unclosed.md", "---\nmeeting_uid: x\ndate: 2025-06-12\n");
  dir.write(".wrenfold-0000.tmp", note("tmp", "2025-06-12", "", "T"));

  auto refs = openFolder(dir.path()).listMeetingNotes(4);
  ASSERT_TRUE(refs);
  // Files come before sub-folders at each level: a.md and b.md precede folder A, although a
  // capital sorts first in byte order, and A/z.md precedes A/sub/y.md, although "sub" sorts before
  // "z.md".
  EXPECT_THAT(urls(*refs), ElementsAre(dir / "a.md", dir / "b.md", dir / "A/z.md", dir / "A/sub/y.md", dir / "B/x.md"));
  EXPECT_EQ((*refs)[1], (MeetingNoteRef{"b", "2025-06-12", "10:00", "B", dir / "b.md"}));
  EXPECT_EQ((*refs)[0].start, "");
}

TEST(MeetingNoteFolder, ListsDownToFourLevelsOfSubFolders) {
  TempDir dir;
  std::string path;
  // Level 0 puts n0.md in the folder itself, level 4 puts n4.md in l1/l2/l3/l4, and level 5 goes
  // one folder deeper. A depth of four therefore lists five notes and leaves out n5.md.
  for (int level = 0; level <= 5; ++level) {
    dir.write(path + "n" + std::to_string(level) + ".md", note("u" + std::to_string(level), "2025-06-12", "", "T"));
    path += "l" + std::to_string(level + 1) + "/";
  }
  auto refs = openFolder(dir.path()).listMeetingNotes(MeetingNoteFolder::listingDepth);
  ASSERT_TRUE(refs);
  ASSERT_EQ(refs->size(), 5u);
  EXPECT_EQ(refs->back().url, dir / "l1/l2/l3/l4/n4.md");

  // Depth 0 still lists the folder's own files; it only stops the walk from entering sub-folders.
  auto shallow = openFolder(dir.path()).listMeetingNotes(0);
  ASSERT_TRUE(shallow);
  EXPECT_THAT(urls(*shallow), ElementsAre(dir / "n0.md"));
}

TEST(MeetingNoteFolder, SkipsLinksSharedFilesAndWhatIsNotARegularFile) {
  TempDir dir;
  // The target is a valid note, so it can be missing from the listing only because it is reached
  // through a link.
  const auto target = dir.write("outside/real.md", note("linked", "2025-06-12", "", "T"));
  const auto notes = dir.mkdir("notes");
  std::filesystem::create_symlink(target, notes + "/link.md");
  std::filesystem::create_directory_symlink(dir / "outside", notes + "/linked-folder");
  dir.write("notes/shared.md", note("shared", "2025-06-12", "", "T"));
  // The second name lies outside the listed folder, yet it raises the link count of shared.md to
  // two, and that alone must exclude the file.
  std::filesystem::create_hard_link(notes + "/shared.md", dir / "outside/shared-copy.txt");
  // Nobody writes to these: opening one to read would wait forever.
  ASSERT_EQ(::mkfifo((notes + "/fifo.md").c_str(), 0644), 0);
  // Without the ".md" ending this one tries the walk into sub-folders, which must not block on a
  // pipe either.
  ASSERT_EQ(::mkfifo((notes + "/fifo-folder").c_str(), 0644), 0);
  // A good note beside a pipe shows that an entry passed over does not end the listing of its
  // folder.
  dir.write("notes/sub/ok.md", note("ok", "2025-06-12", "", "T"));
  ASSERT_EQ(::mkfifo((notes + "/sub/fifo.md").c_str(), 0644), 0);

  auto refs = openFolder(notes).listMeetingNotes(4);
  ASSERT_TRUE(refs);
  EXPECT_THAT(urls(*refs), ElementsAre(notes + "/sub/ok.md"));
}

TEST(MeetingNoteFolder, ReadsOnlyTheHeadOfALongNote) {
  TempDir dir;
  std::string text = note("long", "2025-06-12", "09:30", "Long meeting");
  // The front matter and the heading fill well under a hundred bytes, so they are found although
  // most of the file lies beyond the part that is read.
  text += std::string(200000, 'x');
  dir.write("long.md", text);
  // Front matter that only closes after the first 64 KiB is not seen.
  dir.write("late.md", "---\nmeeting_uid: late\ndate: 2025-06-12\n" + std::string(70000, ' ') + "\n---\n");

  auto refs = openFolder(dir.path()).listMeetingNotes(4);
  ASSERT_TRUE(refs);
  ASSERT_EQ(refs->size(), 1u);
  EXPECT_EQ((*refs)[0].uid, "long");
  EXPECT_EQ((*refs)[0].heading, "Long meeting");
}

// Another meeting-notes tool writes the same keys in its own style.
TEST(MeetingNoteFolder, ReadsNotesWrittenByAnotherToolWithTheSameKeys) {
  TempDir dir;
  // The style differs in many ways at once: a byte order mark, spaces after the opening dashes,
  // CRLF line ends, both kinds of quotes, a list under an unrelated key and "..." as the closing
  // line. No quote or carriage return may remain in the fields compared below.
  dir.write("Tallyrow/2025-06-12 Weekly.md",
            "\xEF\xBB\xBF---  \r\n"
            "title: \"Weekly: sync\"\r\n"
            "date: \"2025-06-12\"\r\n"
            "start: '09:30'\r\n"
            "attendees:\r\n"
            "  - Ann\r\n"
            "meeting_uid: \"040000008200E00074C5B7101A82E008@example.com\"\r\n"
            "...\r\n"
            "\r\n"
            "# Weekly: sync\r\n");
  auto refs = openFolder(dir.path()).listMeetingNotes(4);
  ASSERT_TRUE(refs);
  ASSERT_EQ(refs->size(), 1u);
  EXPECT_EQ((*refs)[0], (MeetingNoteRef{"040000008200E00074C5B7101A82E008@example.com", "2025-06-12", "09:30",
                                        "Weekly: sync", dir / "Tallyrow/2025-06-12 Weekly.md"}));
}

TEST(MeetingNoteFolder, OpensAnExistingNoteWhereverItLies) {
  TempDir dir;
  // Neither the file name nor the heading fits the meeting and there is no start, so only uid and
  // date can tie them. The four folders above the note are the deepest the listing enters.
  dir.write("2025/June/team/a/renamed.md", note("abc", "2025-06-12", "", "Something else"));
  auto outcome = openFolder(dir.path()).openOrCreateNote("abc", "2025-06-12", "14:05", "Weekly sync",
                                                         "2025-06-12 - Weekly sync", "content");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, MeetingNoteFolder::Outcome::opened(dir / "2025/June/team/a/renamed.md"));
  EXPECT_FALSE(std::filesystem::exists(dir / "2025-06-12 - Weekly sync.md"));
}

TEST(MeetingNoteFolder, CreatesANoteBelowTheListingDepth) {
  TempDir dir;
  // Five folders down is one more than the listing enters, so the note is not found despite its
  // matching uid and date, and a new one is written at the top.
  dir.write("1/2/3/4/5/deep.md", note("abc", "2025-06-12", "", "Weekly sync"));
  auto outcome = openFolder(dir.path()).openOrCreateNote("abc", "2025-06-12", "14:05", "Weekly sync",
                                                         "2025-06-12 - Weekly sync", "content");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, MeetingNoteFolder::Outcome::created(dir / "2025-06-12 - Weekly sync.md"));
}

TEST(MeetingNoteFolder, CreatesTheRenderedNoteWholeWithItsMode) {
  TempDir dir;
  const auto meeting = test::weeklySync();
  const auto content = renderMeetingTemplate(defaultMeetingTemplate, meeting, {}, test::london());
  const auto baseName = sanitizedNoteName(renderMeetingTemplate(defaultTitlePattern, meeting, {}, test::london()));

  // A fixed umask makes the expected mode independent of the environment: 0666 under 022 leaves
  // 0644. It is restored before the first assertion, which could otherwise return early and leave
  // it changed.
  const mode_t oldMask = ::umask(022);
  auto outcome = openFolder(dir.path()).openOrCreateNote(*meeting.uid, meeting.date, "14:05", *meeting.title,
                                                         baseName, content);
  ::umask(oldMask);
  ASSERT_TRUE(outcome);
  const auto path = dir / "2025-06-12 - Weekly sync.md";
  EXPECT_EQ(*outcome, MeetingNoteFolder::Outcome::created(path));
  EXPECT_EQ(readFile(path), content);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  // A single name in the folder also proves that no temporary file stayed behind.
  EXPECT_THAT(namesIn(dir.path()), ElementsAre("2025-06-12 - Weekly sync.md"));

  // The note it wrote is found again, not written twice.
  auto again = openFolder(dir.path()).openOrCreateNote(*meeting.uid, meeting.date, "14:05", *meeting.title,
                                                       baseName, content);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, MeetingNoteFolder::Outcome::opened(path));
}

// A meeting titled with a right-to-left override, whose note was written
// when names kept such characters: it is found again, by its front matter
// or, for a note of another tool, by that former name, and no note is
// written beside it. A new note's name holds no override.
TEST(MeetingNoteFolder, ANoteUnderItsFormerNameIsStillTheMeetingsNote) {
  const std::string title = "2025-06-12 - \u202Egnp.exe";
  const std::string former = *formerNoteName(title);
  // Nothing else in this title needs replacing, so the former name equals the title, override
  // included.
  ASSERT_EQ(former, title);
  const std::string renamed = sanitizedNoteName(title);
  ASSERT_EQ(renamed, "2025-06-12 - gnp.exe");
  struct Case {
    const char* name;
    std::string uid;
    std::string start;
  };
  // Each case leaves one way to match. The first has the meeting's uid but no start, which rules
  // out the match by name. The second has a foreign uid but the right date and start, and since
  // its heading differs from the title, only the former file name can match.
  const Case cases[] = {{"ByItsFrontMatter", "abc", ""}, {"ByItsFormerName", "another-tool", "14:05"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write(former + ".md", note(c.uid, "2025-06-12", c.start, "Old heading"));
    auto outcome = openFolder(dir.path()).openOrCreateNote("abc", "2025-06-12", "14:05", "\u202Egnp.exe", renamed,
                                                           "content", former);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, MeetingNoteFolder::Outcome::opened(dir / (former + ".md")));
    EXPECT_THAT(namesIn(dir.path()), ElementsAre(former + ".md"));
  }
  // With no earlier note to find, the former name must not be used for writing.
  TempDir empty;
  auto created = openFolder(empty.path()).openOrCreateNote("abc", "2025-06-12", "14:05", "\u202Egnp.exe", renamed,
                                                           "content", former);
  ASSERT_TRUE(created);
  EXPECT_EQ(*created, MeetingNoteFolder::Outcome::created(empty / "2025-06-12 - gnp.exe.md"));
}

TEST(MeetingNoteFolder, TakesTheNextFreeNameAndNeverOverwrites) {
  TempDir dir;
  // Name and heading both fit, but the uid and the date differ. The match by name also needs the
  // same date, so this note belongs to another meeting and must stay as it is.
  dir.write("Weekly sync.md", note("someone-else", "2025-06-01", "", "Weekly sync"));
  auto outcome =
      openFolder(dir.path()).openOrCreateNote("mine", "2025-06-12", "14:05", "Weekly sync", "Weekly sync", "new");
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, MeetingNoteFolder::Outcome::created(dir / "Weekly sync (2).md"));
  EXPECT_EQ(readFile(dir / "Weekly sync.md"), note("someone-else", "2025-06-01", "", "Weekly sync"));
  EXPECT_EQ(readFile(dir / "Weekly sync (2).md"), "new");
}

TEST(MeetingNoteFolder, FailsWhenAllNineNamesAreTakenAndLeavesNothingBehind) {
  TempDir dir;
  dir.write("Weekly sync.md", "1");
  for (int n = 2; n <= 9; ++n) dir.write("Weekly sync (" + std::to_string(n) + ").md", std::to_string(n));
  const auto before = namesIn(dir.path());

  // Called directly, so no search for an existing note comes first and only the choice of a name
  // is tried.
  auto created = openFolder(dir.path()).createNoteFile("Weekly sync", "new");
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), MeetingNoteError::namesTaken("Weekly sync"));
  // Comparing the complete list of names would also reveal a leftover temporary file.
  EXPECT_EQ(namesIn(dir.path()), before);
  EXPECT_EQ(readFile(dir / "Weekly sync.md"), "1");
}

TEST(MeetingNoteFolder, ATakenNameIsSkippedWhateverItIs) {
  TempDir dir;
  dir.mkdir("Weekly sync.md");
  // The link points nowhere, so a check that follows links would call the name free. It must count
  // as taken, and the link must survive.
  std::filesystem::create_symlink("/nonexistent", dir / "Weekly sync (2).md");
  auto created = openFolder(dir.path()).createNoteFile("Weekly sync", "new");
  ASSERT_TRUE(created);
  EXPECT_EQ(*created, dir / "Weekly sync (3).md");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Weekly sync (2).md"));
}

TEST(MeetingNoteFolder, FailedWritesAndRenamesRemoveTheTemporaryFile) {
  TempDir dir;
  auto folder = openFolder(dir.path());

  // A name the file system refuses fails the rename.
  auto tooLong = folder.createNoteFile(std::string(300, 'a'), "x");
  ASSERT_FALSE(tooLong);
  // With ".md" the name has 303 bytes, more than the 255 that common file systems allow.
  EXPECT_EQ(tooLong.error(), MeetingNoteError::system(ENAMETOOLONG));
  EXPECT_TRUE(namesIn(dir.path()).empty());

  // A base name that would leave the folder is refused.
  auto escaping = folder.createNoteFile("../x", "x");
  ASSERT_FALSE(escaping);
  EXPECT_EQ(escaping.error(), MeetingNoteError::system(EINVAL));

  // A write that stops half-way: the file-size limit makes write fail.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // By default SIGXFSZ ends the process. Once it is ignored, write returns EFBIG instead.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // Only the soft limit is lowered, because an unprivileged process could not raise a lowered hard
  // limit again.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  auto halfWritten = folder.createNoteFile("big", std::string(4096, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  // The assertions wait until limit and handler are back, since a failed one returns at once and
  // would leave later tests under the 1024-byte limit.
  ASSERT_FALSE(halfWritten);
  EXPECT_EQ(halfWritten.error(), MeetingNoteError::system(EFBIG));
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(MeetingNoteFolder, AFolderRemovedUnderItListsNothingAndTakesNoNote) {
  TempDir dir;
  const auto notes = dir.mkdir("notes");
  // The folder has to be opened before it is removed; afterwards open would already fail.
  auto folder = openFolder(notes);
  // The folder is removed under the open descriptor: the stream still
  // opens; an emptied folder lists nothing rather than failing.
  std::filesystem::remove(notes);
  auto refs = folder.listMeetingNotes(4);
  ASSERT_TRUE(refs);
  EXPECT_TRUE(refs->empty());
  auto created = folder.createNoteFile("x", "y");
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error(), MeetingNoteError::system(ENOENT));
}

TEST(MeetingNoteFolder, ObsidianAddressOfANoteInsideAVault) {
  TempDir dir;
  dir.mkdir("Work/.obsidian");
  dir.mkdir("Work/Meetings");
  dir.mkdir("My Vault/.obsidian");
  // A name that merely begins with ".obsidian" does not make a vault, and neither does a plain
  // file of that exact name, as in the next fixture.
  dir.mkdir("Plain/.obsidian-not");
  dir.write("Fake/.obsidian", "a file");
  dir.mkdir("Fake/Notes");

  // The vault is named after the folder that holds .obsidian, and the file is given relative to
  // it, with even its slashes percent-encoded.
  EXPECT_EQ(MeetingNoteFolder::obsidianOpenURL(dir / "Work/Meetings/2025-06-12 - Weekly sync.md"),
            "obsidian://open?vault=Work&file=Meetings%2F2025-06-12%20-%20Weekly%20sync.md");
  EXPECT_EQ(MeetingNoteFolder::obsidianOpenURL(dir / "My Vault/Caf\u00e9 (2).md"),
            "obsidian://open?vault=My%20Vault&file=Caf%C3%A9%20%282%29.md");
  // Dot segments are resolved before the path is split, so they do not reach the address.
  EXPECT_EQ(MeetingNoteFolder::obsidianOpenURL(dir / "Work/Meetings/./../Meetings/x.md"),
            "obsidian://open?vault=Work&file=Meetings%2Fx.md");
  EXPECT_EQ(MeetingNoteFolder::obsidianOpenURL(dir / "Plain/x.md"), std::nullopt);
  EXPECT_EQ(MeetingNoteFolder::obsidianOpenURL(dir / "Fake/Notes/x.md"), std::nullopt);
  // At the root there is no folder left to search, so the result is no address.
  EXPECT_EQ(MeetingNoteFolder::obsidianOpenURL("/x.md"), std::nullopt);
}

}  // namespace
}  // namespace wf
