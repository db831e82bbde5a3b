// The registration of pdfform-view.exe for .xfdf files, on the recording
// fake of the Win32 calls: what it writes, what makes it keep another
// program, and that a removal takes only what it wrote.
#include "platform/win32/xfdf_registration.h"
#include "tests/win32_desktop/fake_system_calls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using win32::Registration;
using win32::Scope;

const std::string kProgram = "C:\\Program Files\\pdfform\\pdfform-view.exe";
const std::string kType = "Data PDF formuláře (XFDF)";
// The trailing backslash lets key names be appended directly.
const std::string kUserClasses = "HKCU\\Software\\Classes\\";
const std::string kMachineClasses = "HKLM\\Software\\Classes\\";
// The fake's keys map is indexed by lower-case paths, as SetDefault shows, so this path is written
// lower case from the start.
const std::string kUserChoice =
    "hkcu\\software\\microsoft\\windows\\currentversion\\explorer\\fileexts\\.xfdf\\userchoice";

// Only ASCII A to Z are lowered. The bytes of UTF-8 letters such as á stay as they are, so
// "HKCU\\Software" becomes "hkcu\\software".
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void SetDefault(FakeSystemCalls& calls, const std::string& key, const std::string& value) {
    // The empty value name stands for the key's default value.
    calls.keys[Lower(key)][""] = value;
}

// An Acrobat that holds .xfdf files in the machine's classes, by its name.
void AcrobatOnTheMachine(FakeSystemCalls& calls) {
    // The ProgID's default is its display name. The kept detail expected below combines the two as
    // "name (ProgID)".
    SetDefault(calls, kMachineClasses + ".xfdf", "AcroExch.XFDF");
    SetDefault(calls, kMachineClasses + "AcroExch.XFDF", "Adobe Acrobat XFDF File");
}

// This checks four defaults. The extension points to pdfform.xfdf, and the ProgID holds the type
// text. The icon is the quoted program followed by ",0", and the command is the quoted program
// followed by a quoted %1.
void ExpectOursIn(const FakeSystemCalls& calls, const std::string& classes) {
    const std::string quoted = "\"" + kProgram + "\"";
    EXPECT_EQ(calls.DefaultOf(classes + ".xfdf"), "pdfform.xfdf");
    EXPECT_EQ(calls.DefaultOf(classes + "pdfform.xfdf"), kType);
    EXPECT_EQ(calls.DefaultOf(classes + "pdfform.xfdf\\DefaultIcon"), quoted + ",0");
    EXPECT_EQ(calls.DefaultOf(classes + "pdfform.xfdf\\shell\\open\\command"), quoted + " \"%1\"");
}

TEST(XfdfRegistration, WritesTheProgIdBeforeTheExtensionAndTellsTheShell) {
    FakeSystemCalls calls;
    const Registration result = win32::RegisterXfdfHandler(calls, kProgram, kType, Scope::user);
    EXPECT_EQ(result.outcome, Registration::Outcome::done);
    ExpectOursIn(calls, kUserClasses);
    const auto writes = calls.CallsStartingWith("RegSetValue ");
    // Four values are written, and the extension's is the last, after the ProgID keys it points
    // to. The shell notification follows all of them.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes.back(), "RegSetValue " + kUserClasses + ".xfdf = pdfform.xfdf");
    EXPECT_EQ(calls.calls.back(), "SHChangeNotify");
}

TEST(XfdfRegistration, AnotherProgramStaysAndNothingIsWritten) {
    struct Case {
        const char* what;
        Scope scope;
        void (*arrange)(FakeSystemCalls&);
        // In this table, kept gives the detail expected from keptOther. Cases with an empty kept
        // expect a registration.
        std::string kept;  // empty: ours is written
    } cases[] = {
        {"the user's choice in Explorer", Scope::user,
         [](FakeSystemCalls& c) { c.keys[kUserChoice]["progid"] = "SumatraPDF.xfdf"; },
         "SumatraPDF.xfdf"},
        {"another ProgID of the user's classes", Scope::user,
         [](FakeSystemCalls& c) { SetDefault(c, kUserClasses + ".xfdf", "Other.xfdf"); },
         "Other.xfdf"},
        {"the machine's Acrobat, named by its type", Scope::user, AcrobatOnTheMachine,
         "Adobe Acrobat XFDF File (AcroExch.XFDF)"},
        {"the machine's Acrobat, for all users", Scope::machine, AcrobatOnTheMachine,
         "Adobe Acrobat XFDF File (AcroExch.XFDF)"},
        {"all users: the user's own choice does not count", Scope::machine,
         [](FakeSystemCalls& c) { c.keys[kUserChoice]["progid"] = "SumatraPDF.xfdf"; }, ""},
        {"ours in another case is written afresh", Scope::user,
         [](FakeSystemCalls& c) { SetDefault(c, kUserClasses + ".xfdf", "PDFFORM.XFDF"); }, ""},
        {"an empty default holds nothing", Scope::user,
         [](FakeSystemCalls& c) { SetDefault(c, kMachineClasses + ".xfdf", ""); }, ""},
    };
    // Each case gets a new fake, so nothing written or arranged in one case reaches the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSystemCalls calls;
        c.arrange(calls);
        const Registration result = win32::RegisterXfdfHandler(calls, kProgram, kType, c.scope);
        if (c.kept.empty()) {
            EXPECT_EQ(result.outcome, Registration::Outcome::done);
            // A successful case must leave all four values in the classes of the case's own scope.
            ExpectOursIn(calls, c.scope == Scope::user ? kUserClasses : kMachineClasses);
        } else {
            EXPECT_EQ(result.outcome, Registration::Outcome::keptOther);
            EXPECT_EQ(result.detail, c.kept);
            // When another program is kept, not a single value is written.
            EXPECT_TRUE(calls.CallsStartingWith("RegSetValue").empty());
        }
    }
}

TEST(XfdfRegistration, AFailedWriteTakesBackWhatWasWritten) {
    FakeSystemCalls denied;
    // With HKLM refused, the first write fails. The detail names that key, the ProgID, under the
    // full root name.
    denied.deniedRoots.insert("HKLM");
    Registration result = win32::RegisterXfdfHandler(denied, kProgram, kType, Scope::machine);
    EXPECT_EQ(result.outcome, Registration::Outcome::denied);
    EXPECT_EQ(result.detail, "HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf");

    FakeSystemCalls failing;
    // The failing key is given without a root, so it matches the user's .xfdf, which is the last
    // of the four writes. The three ProgID writes before it succeed and must then be taken back.
    failing.failingKey = "Software\\Classes\\.xfdf";
    result = win32::RegisterXfdfHandler(failing, kProgram, kType, Scope::user);
    EXPECT_EQ(result.outcome, Registration::Outcome::failed);
    EXPECT_EQ(result.detail, "HKEY_CURRENT_USER\\Software\\Classes\\.xfdf");
    EXPECT_FALSE(failing.DefaultOf(kUserClasses + "pdfform.xfdf"));
    // Not even the shell subkey may remain once the rollback runs.
    EXPECT_EQ(failing.keys.count(Lower(kUserClasses + "pdfform.xfdf\\shell")), 0u);
}

TEST(XfdfRegistration, UnregisterRemovesOnlyWhatRegisterWrote) {
    FakeSystemCalls calls;
    ASSERT_EQ(win32::RegisterXfdfHandler(calls, kProgram, kType, Scope::user).outcome,
              Registration::Outcome::done);
    // This adds a value that register did not write, to show that unregister leaves other values
    // on a shared key.
    calls.keys[Lower(kUserClasses + ".xfdf")]["content type"] = "application/vnd.adobe.xfdf";
    EXPECT_EQ(win32::UnregisterXfdfHandler(calls, Scope::user).outcome,
              Registration::Outcome::done);
    // Our default is gone, but the key stays, because it still holds content type.
    EXPECT_FALSE(calls.DefaultOf(kUserClasses + ".xfdf"));
    EXPECT_EQ(calls.keys.at(Lower(kUserClasses + ".xfdf")).at("content type"),
              "application/vnd.adobe.xfdf");
    // No key anywhere may still contain our ProgID's name.
    for (const auto& [key, values] : calls.keys)
        EXPECT_EQ(key.find("pdfform.xfdf"), std::string::npos) << key;

    // A .xfdf key with nothing else in it goes with our default.
    FakeSystemCalls alone;
    win32::RegisterXfdfHandler(alone, kProgram, kType, Scope::user);
    win32::UnregisterXfdfHandler(alone, Scope::user);
    // With only our default in it, the .xfdf key is deleted whole.
    EXPECT_EQ(alone.keys.count(Lower(kUserClasses + ".xfdf")), 0u);

    // Another program's default stays; nothing of ours is there to remove.
    FakeSystemCalls other;
    SetDefault(other, kUserClasses + ".xfdf", "Other.xfdf");
    // Finding another program's default still counts as done, and that default is left untouched.
    EXPECT_EQ(win32::UnregisterXfdfHandler(other, Scope::user).outcome,
              Registration::Outcome::done);
    EXPECT_EQ(other.DefaultOf(kUserClasses + ".xfdf"), "Other.xfdf");
}

// A user's registration whose program is gone (uninstalled, moved) is
// removed; one whose program is there, or cannot be told missing, stays,
// and so does the machine's.
TEST(XfdfRegistration, AStaleRegistrationOfTheUserIsRemoved) {
    const std::string gone = "C:\\Old\\pdfform-view.exe";
    FakeSystemCalls calls;
    win32::RegisterXfdfHandler(calls, gone, kType, Scope::user);
    // Both scopes are registered under the old path, so the machine's copy can be checked to
    // survive.
    win32::RegisterXfdfHandler(calls, gone, kType, Scope::machine);
    // Without the path listed as missing, the registration counts as live and stays.
    EXPECT_FALSE(win32::RemoveStaleUserRegistration(calls)) << "its program is not said to be missing";
    calls.missingFiles.insert(gone);
    EXPECT_TRUE(win32::RemoveStaleUserRegistration(calls));
    for (const auto& [key, values] : calls.keys)
        EXPECT_FALSE(key.rfind(Lower(kUserClasses), 0) == 0 && key.find("xfdf") != std::string::npos) << key;
    EXPECT_EQ(calls.DefaultOf(kMachineClasses + ".xfdf"), "pdfform.xfdf");
    // A second call finds nothing of the user's and reports false.
    EXPECT_FALSE(win32::RemoveStaleUserRegistration(calls)) << "nothing left to remove";

    // A command without quotes names its program up to the first space.
    FakeSystemCalls bare;
    win32::RegisterXfdfHandler(bare, kProgram, kType, Scope::user);
    // The command is rewritten without quotes. Read up to the first space, it names
    // C:\pdfform-view.exe.
    SetDefault(bare, kUserClasses + "pdfform.xfdf\\shell\\open\\command", "C:\\pdfform-view.exe %1");
    bare.missingFiles.insert(kProgram);
    // kProgram being missing does not count, because the command no longer names it.
    EXPECT_FALSE(win32::RemoveStaleUserRegistration(bare));
    bare.missingFiles.insert("C:\\pdfform-view.exe");
    EXPECT_TRUE(win32::RemoveStaleUserRegistration(bare));
    EXPECT_FALSE(bare.DefaultOf(kUserClasses + ".xfdf"));
}

TEST(XfdfRegistration, UnregisterForAllUsersNeedsAnAdministrator) {
    FakeSystemCalls calls;
    ASSERT_EQ(win32::RegisterXfdfHandler(calls, kProgram, kType, Scope::machine).outcome,
              Registration::Outcome::done);
    // The refusal is added only after a successful registration, so only the removal meets it.
    calls.deniedRoots.insert("HKLM");
    const Registration result = win32::UnregisterXfdfHandler(calls, Scope::machine);
    EXPECT_EQ(result.outcome, Registration::Outcome::denied);
    // The detail names the first key the removal touches. ExpectOursIn then shows that all four
    // values survive.
    EXPECT_EQ(result.detail, "HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf");
    ExpectOursIn(calls, kMachineClasses);
}

}  // namespace
