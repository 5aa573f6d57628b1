/*
 * Drives the calculator keypad through key scripts (press), keyboard characters (type) and pastes,
 * then checks the display text, the error flag and colour, the operand flags, memory, the radix
 * and angle modes, and which keys are enabled. Further tests cover the key table's uniqueness
 * rules, arrow navigation over the key grid, and how long displays are spoken. Each case starts
 * from a fresh Keypad, so no state carries from one case to the next.
 */
#include "keypad/keypad_state.h"
#include "keypad/radix_codecs.h"
#include "tests/keypad/key_script.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vq {
namespace {

using test::press;
using test::type;

// One scripted case: the script in key_script notation, the display it must end on, and whether
// that display is an error.
struct Case
{
    std::string_view script, display;
    bool error = false; // red text and bError
};

// Checks that bError and the red display colour always agree with the expected error.
void expectCases(std::initializer_list<Case> cases)
{
    for (const auto& [script, display, error] : cases) {
        SCOPED_TRACE(script);
        Keypad k;
        press(k, script);
        EXPECT_EQ(k.display(), display);
        EXPECT_EQ(k.state().bError, error);
        EXPECT_EQ(k.displayColour(), error ? kDisplayRed : kDisplayBlack);
    }
}

// A new keypad shows "0." in decimal and degrees. Keys 0 to 10 are disabled and every other key is
// enabled.
TEST(Keypad, OpensInDecimalWithLettersDisabled)
{
    Keypad k;
    EXPECT_EQ(k.display(), "0.");
    EXPECT_EQ(k.state().iCurrentRadix, kRadixDec);
    EXPECT_EQ(k.state().iDegRadGrad, kAngleDeg);
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        EXPECT_EQ(k.enabled(i), i > 10) << i;
    }
}

TEST(Keypad, EntryAndEditingKeys)
{
    // A second point is ignored ("1.5." stays "1.5"). "+/-" on "12." drops the point, and typing
    // goes on after the sign. Backspace on a single digit leaves "0", and the next digit is
    // appended to it ("03"). CE clears only the number being typed, keeping a pending operator. In
    // hexadecimal the point and "+/-" have no effect, and an error outlives backspace and CE.
    expectCases({
        {"73", "73"},           {".5", ".5"},
        {"1.5.", "1.5"},        {"12[+/-]", "-12"},
        {"12[+/-][+/-]", "12"}, {"12.[+/-]", "-12"},
        {"12.[+/-]3", "-123"},  {"[+/-]", "0."}, // no entry in progress
        {".[+/-]", "0"},                         // a lone point reads as 0
        {"5[BS]", "0"},         {"5[BS]3", "03"},
        {"12[BS]", "1"},        {"5+[CE]", "5"},
        {"5+3[CE]", "0."},      {"5+3[CE]4=", "9"}, // the pending addition survives CE
        {"{Hex}FF", "FF"},      {"{Rom}XIV", "XIV"},
        {"{Hex}C[C]", "0."}, // the grey C is a digit, the red C clears
        {"{Hex}.", ""},      // 0 has no hexadecimal text, and the point is decimal only
        {"{Hex}5[+/-]", "5"},   {"0[1/X]5.[BS][CE]", "ERROR - Divide by Zero", true},
        {"0[1/X][C]", "0."},
    });
}

TEST(Keypad, ClearAllClearsMemoryAndLeavesModesAlone)
{
    // Clear all zeroes memory but leaves hexadecimal, radians and the checked Inv in place; a
    // later MR recalls nothing and leaves no entry open.
    Keypad k;
    press(k, "{Hex}{Rad}~5[MS]+[C]");
    EXPECT_EQ(k.state().xMemory, 0);
    EXPECT_EQ(k.state().iCurrentRadix, kRadixHex);
    EXPECT_EQ(k.state().iDegRadGrad, kAngleRad);
    EXPECT_TRUE(k.invChecked());
    press(k, "[MR]");
    EXPECT_EQ(k.display(), "0.");
    EXPECT_FALSE(k.state().bEntered);
}

TEST(Keypad, ScientificKeysAndConversions)
{
    // The texts carry 15 significant digits, so rounding in the degree conversion shows (180 Sin
    // is not 0). Inverse functions answer in the current angle unit (1 Asn is 100 in grads).
    // Arguments outside -1 to 1 give "Invalid argument". Squaring 1 eleven times stays 1.
    expectCases({
        {"30[Sin]", "0.5"},
        {"180[Sin]", "3.23108914886517E-15"},
        {"45[Tan]", "0.999999999999998"},
        {"90[Tan]", "618986325617924"},
        {"60[Cos]", "0.500000000000001"},
        {"{Rad}0[Cos]", "1"},
        {"{Grad}100[Sin]", "1"},
        {"1~[Sin]", "90.0000000000001"},
        {"1[+/-]~[Sin]", "-90.0000000000001"},
        {"1[+/-]~[Cos]", "180"},
        {"0~[Sin]", "0"},
        {"0~[Cos]", "90.0000000000001"},
        {"1~[Tan]", "45"},
        {"{Rad}1~[Sin]", "1.5707963267949"},
        {"{Grad}1~[Sin]", "100"},
        {"{Grad}0~[Cos]", "100"},
        {"1[Mi-Km]", "1.609344"},
        {"1.609344~[Mi-Km]", "1"},
        {"212[F - C]", "100"},
        {"32[F - C]", "0"},
        {"100~[F - C]", "212"},
        {"1[Lb-Kg]", "0.453592292196897"},
        {"1~[Lb-Kg]", "2.204623"},
        {"1[Oz-Gm]", "28.34952313"},
        {"1[Gal-Ltr]", "3.785412"},
        {"1[In-Cm]", "2.54"},
        {"4[1/X]", "0.25"},
        {"[1/X]", "ERROR - Divide by Zero", true},
        {"30[Sin]1", "0.51"}, // the entry stays open
        {"2~[Sin]", "ERROR - Invalid argument", true},
        {"2[+/-]~[Cos]", "ERROR - Invalid argument", true},
        {"1[X^2][X^2][X^2][X^2][X^2][X^2][X^2][X^2][X^2][X^2][X^2]", "1"},
    });
}

TEST(Keypad, InvRelabelsNineKeysAndIsUsedOnce)
{
    // With Inv on, each key that has an inverse caption shows it, and the others keep their
    // caption; keys 12 and 47 read "Asn" and "C - F".
    Keypad k;
    k.clickInv(true);
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        const KeypadButton& button = kKeypadButtons[static_cast<std::size_t>(i)];
        EXPECT_EQ(k.caption(i), button.invCaption.empty() ? button.caption : button.invCaption);
    }
    EXPECT_EQ(k.caption(12), "Asn");
    EXPECT_EQ(k.caption(47), "C - F");

    // One of the nine relabelled keys uses up Inv and restores the normal captions.
    press(k, "1[Sin]");
    EXPECT_FALSE(k.invChecked());
    EXPECT_EQ(k.caption(12), "Sin");

    press(k, "~2[X^2]=+[1/X]"); // keys outside the nine neither read nor clear it
    EXPECT_TRUE(k.invChecked());
    press(k, "3[Mi-Km]");
    EXPECT_FALSE(k.invChecked());
}

TEST(Keypad, AsnAndAcsStopAtAnErrorAndKeepInv)
{
    Keypad k;
    press(k, "0[1/X]~");
    // While an error is shown, keys 12 and 13 return false and key 14 returns true; Inv stays
    // checked and the error text stays.
    EXPECT_FALSE(k.dispatch(12));
    EXPECT_FALSE(k.dispatch(13));
    EXPECT_TRUE(k.dispatch(14));
    EXPECT_TRUE(k.invChecked());
    EXPECT_EQ(k.display(), "ERROR - Divide by Zero");

    press(k, "[C]2[Sin]"); // a failed inverse leaves "Inv" waiting for the next key
    EXPECT_TRUE(k.invChecked());
    EXPECT_EQ(k.display(), "ERROR - Invalid argument");
}

TEST(Keypad, OperationsChainLeftToRightInEveryRadix)
{
    // Operators chain left to right: "2+3*" already shows 5, and "2+3*4=" is 20. A repeated "="
    // does not repeat the operation. "5+=" uses the shown 5 as the right operand. Hexadecimal
    // rounds 3.5 to 4 but 2.5 to 2, as round-half-to-even would. A negative octal result shows no
    // text but is kept: 3 - 5 + 3 gives 1. "[PI]5" appends a digit to the shown pi, and MR with
    // empty memory leaves the display as it is.
    expectCases({
        {"7/2=", "3.5"},
        {"{Hex}7/2=", "4"},
        {"{Hex}5/2=", "2"},
        {"{Hex}FF*2=", "1FE"},
        {"{Hex}FF*2={Dec}", "510"},
        {"5+=", "10"},
        {"{Rom}V+=", "X"},
        {"2+3==", "5"},
        {"2+3=7*2=", "14"},
        {"2+3*", "5"},
        {"2+3*4=", "20"},
        {"2+-3=", "-1"}, // a second operator only replaces the first
        {"2[X^Y]3+", "8"},
        {"2[X^Y]3+1=", "9"},
        {"1+2[X^Y]3=", "8"},
        {"5[X!]", "120"},
        {"1[X!]", "1"},
        {"{Hex}5[X!]", "78"},
        {"{Oct}3-5=", ""},
        {"{Oct}3-5=+3=", "1"},
        {"{Bin}11[X^2]", "1001"},
        {"{Rom}XII[Sqr]", "III"},
        {"16[Sqr]", "4"},
        {"3[X^2]1", "91"},
        {"2[X^3]", "8"},
        {"4[+/-][Sqr]", "ERROR - Square Root of Negative Number", true},
        {"4[+/-][Sqr][C]4[+/-][Sqr]+1=", "ERROR - Square Root of Negative Number", true},
        {"6/0=", "ERROR - Divide by Zero", true},
        {"6/0+2", "ERROR - Divide by Zero", true},
        {"[PI]", "3.14159265358979"},
        {"{Rom}[PI]", "III"},
        {"{Hex}[PI]", "3"},
        {"{Oct}[PI]", "3"},
        {"{Bin}[PI]", "11"},
        {"[PI]5", "3.141592653589795"},
        {"5[MS][MR]", "5"},
        {"5[MS]+2[M+]+1[M-][CE][MR]", "6"},
        {"5[MR]", "5"}, // an empty memory recalls nothing
    });
}

struct Flags
{
    std::string_view script;
    bool bEntered, bFirstNum;
    std::int16_t iMathFunction;
};

TEST(Keypad, EntryAndOperandFlags)
{
    // bEntered marks a number being typed and bFirstNum a stored left operand. MR sets bEntered
    // only when memory holds a value. After "5/0=" the entry stays open, and a second operator
    // ("5+2[X^Y]") replaces the pending one.
    const Flags cases[] = {
        {"", false, false, kNoOperation},
        {"5", true, false, kNoOperation},
        {"5+", false, true, kAdd},
        {"5+*", false, true, kMultiply},
        {"5+3", true, true, kAdd},
        {"5+3=", false, true, kNoOperation},
        {"5+3=[MR]", false, true, kNoOperation},
        {"5[MS]+3=[MR]", true, true, kNoOperation},
        {"5[PI]", true, false, kNoOperation},
        {"5[X^Y]", false, true, kPower},
        {"5+2[X^Y]", false, true, kPower},
        {"5[X^2]", true, false, kNoOperation},
        {"5/0=", true, true, kNoOperation},
        {"5+3[C]", false, false, kNoOperation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Keypad k;
        press(k, c.script);
        EXPECT_EQ(k.state().bEntered, c.bEntered);
        EXPECT_EQ(k.state().bFirstNum, c.bFirstNum);
        EXPECT_EQ(k.state().iMathFunction, c.iMathFunction);
    }
}

TEST(KeypadPaste, TakesANumberTheModesKeysEnterAndSaysWhyNot)
{
    struct Paste
    {
        std::string_view before, text, display, why; // why: "" when taken
    };
    // Surrounding blanks and line ends are trimmed. A leading "-" is taken in decimal, but "+",
    // exponents, commas, inner blanks and letters are not. Hexadecimal letters are upper-cased,
    // Roman text is upper-cased with "IIII" taken and "IM" refused. Any sign outside decimal is
    // refused, and a shown error blocks pasting until it is cleared.
    const Paste cases[] = {
        {"", " 12.5\r\n", "12.5", ""},
        {"", "\t-12.50 ", "-12.5", ""}, // the sign as "+/-" gives it
        {"", ".5", ".5", ""},
        {"", "-.5", "-0.5", ""},
        {"", "007", "007", ""},
        {"", "", "0.", "Nothing to paste"},
        {"", " \n", "0.", "Nothing to paste"},
        {"", ".", "0.", "Not a decimal number"},
        {"", "-", "0.", "Not a decimal number"},
        {"", "1.2.3", "0.", "Not a decimal number"},
        {"", "1E+20", "0.", "Not a decimal number"},
        {"", "+5", "0.", "Not a decimal number"},
        {"", "1,000", "0.", "Not a decimal number"},
        {"", "1 2", "0.", "Not a decimal number"},
        {"", "FF", "0.", "Not a decimal number"},
        {"{Hex}", "ff", "FF", ""},
        {"{Hex}", "0x1F", "", "Not a hexadecimal number"},
        {"{Hex}", "1.5", "", "Not a hexadecimal number"},
        {"{Hex}", "-FF", "", "Negative numbers only in decimal mode"},
        {"{Oct}", "17", "17", ""},
        {"{Oct}", "18", "", "Not an octal number"},
        {"{Bin}", "1010", "1010", ""},
        {"{Bin}", "102", "", "Not a binary number"},
        {"{Bin}", "-1", "", "Negative numbers only in decimal mode"},
        {"{Rom}", "mcmxciv", "MCMXCIV", ""},
        {"{Rom}", "IIII", "IIII", ""},
        {"{Rom}", "IM", "", "Not a Roman numeral"},
        {"{Rom}", "MIX1", "", "Not a Roman numeral"},
        {"{Rom}", "-X", "", "Negative numbers only in decimal mode"},
        {"0[1/X]", "5", "ERROR - Divide by Zero", "Not pasted: clear the error first"},
        {"0[1/X][C]", "5", "5", ""},
    };
    for (const auto& [before, text, display, why] : cases) {
        SCOPED_TRACE(testing::Message() << before << " <" << text << ">");
        Keypad k;
        press(k, before);
        const KeypadVariables was = k.state();
        const PasteResult pasted = k.TryPaste(text);
        EXPECT_EQ(pasted.taken, why.empty());
        EXPECT_EQ(pasted.why, why);
        EXPECT_EQ(k.display(), display);
        // A refused paste leaves bEntered as it was; a taken one sets it.
        EXPECT_EQ(k.state().bEntered, pasted.taken || was.bEntered);
    }
}

// A pasted number is a new entry, so the keys that follow treat it as one typed.
TEST(KeypadPaste, KeysContinueAPastedEntry)
{
    // A paste replaces the number being typed ("12" then "34" shows 34), and later keys continue
    // it: "5" gives 345, and backspace on "1.5" leaves "1.". After the hidden negative octal
    // result, a paste starts a fresh number.
    expectCases({
        {"12<34>5", "345"},
        {"2+<3>=", "5"},
        {"2+<-3>=", "-1"},
        {"<-12>5", "-125"},
        {"<1.5>[BS]", "1."},
        {"<1.5>.", "1.5"},
        {"<7>[CE]", "0."},
        {"2+3=<4>*2=", "8"},
        {"{Hex}<ff>*2=", "1FE"},
        {"{Rom}<xiv>+<vi>=", "XX"},
        {"{Oct}3-5=<2>+1=", "3"},
        {"<2>[X^Y]<10>=", "1024"},
    });
}

// However long, a paste ends as typing its characters key by key would, limits and failures
// included: an operand beyond the double range, a binary text past 1,024 digits.
TEST(KeypadPaste, SameAsTypingKeyByKey)
{
    // Each long text is pasted into one keypad and typed into another, and both must match on
    // display and on the error after "+=".
    const std::pair<std::string_view, std::string> cases[] = {
        {"", std::string(400, '9')},       {"", "0." + std::string(400, '0') + "1"},
        {"{Hex}", std::string(20, 'F')},   {"{Oct}", std::string(30, '7')},
        {"{Bin}", std::string(1025, '1')}, {"{Rom}", std::string(100000, 'M')},
    };
    for (const auto& [mode, text] : cases) {
        SCOPED_TRACE(testing::Message() << mode << " " << text.size() << " characters");
        Keypad pasted;
        Keypad typed;
        press(pasted, mode);
        press(typed, mode);
        EXPECT_TRUE(pasted.TryPaste(text).taken);
        type(typed, text);
        EXPECT_EQ(pasted.display(), typed.display());
        press(pasted, "+=");
        press(typed, "+=");
        EXPECT_EQ(pasted.display(), typed.display());
        EXPECT_EQ(pasted.state().bError, typed.state().bError);
    }
}

TEST(Keypad, DivisionByZeroKeepsTheLeftOperand)
{
    Keypad k;
    // A failed division keeps 6 as the left operand and 0 as the right.
    press(k, "6/0=");
    EXPECT_EQ(k.state().xFirstNum, 6);
    EXPECT_EQ(k.state().xSecondNum, 0);
    Keypad octal;
    press(octal, "{Oct}3-5=");
    EXPECT_EQ(octal.state().xFirstNum, -2);
    // MS stores 0 here although xFirstNum holds -2, since the octal display is empty.
    press(octal, "[MS]");
    EXPECT_EQ(octal.state().xMemory, 0);
    Keypad pi;
    press(pi, "[PI][MS]");
    // Memory holds the shown 15-digit pi, not a more precise value.
    EXPECT_EQ(pi.state().xMemory, 3.14159265358979);
}

TEST(Keypad, RadixOptionsReexpressTheDisplay)
{
    // Switching radix rewrites the shown number. 3.7 becomes 4 in hexadecimal and stays 4 back in
    // decimal. -5 shows nothing in hexadecimal and returns as 0. A pending "2+" survives the
    // switch (2 + A = C), and "12" turned to C still takes digits ("C3"). An error text survives a
    // switch, and a value too large for hexadecimal becomes "Overflow".
    expectCases({
        {"255{Hex}", "FF"},
        {"255{Hex}{Oct}", "377"},
        {"255{Hex}{Oct}{Bin}", "11111111"},
        {"255{Hex}{Oct}{Bin}{Rom}", "CCLV"},
        {"255{Hex}{Oct}{Bin}{Rom}{Dec}", "255"},
        {"3.7{Hex}", "4"},
        {"3.7{Hex}{Dec}", "4"},
        {"5[+/-]{Hex}", ""},
        {"5[+/-]{Hex}{Dec}", "0"},
        {"{Rom}MMMMCDXLIV{Dec}", "4444"},
        {"2+{Hex}A=", "C"},
        {"12{Hex}3", "C3"},
        {"12{Dec}", "12"},
        {"{Bin}[C]{Dec}", "0"}, // the cleared binary display reads as 0
        {"{Bin}101[CE]{Oct}", ""},
        {"{Hex}FFFFFFFF{Dec}", "4294967295"},
        {"1/0={Hex}", "ERROR - Divide by Zero", true},
        {"99999999999[X^2]{Hex}", "ERROR - Overflow", true},
    });
}

TEST(Keypad, RadixClickRefusedWhileAnErrorIsShown)
{
    // After the refusal the keys and the keyboard work in the mode in force alone: no number
    // that no mode reads is built ("15A" in decimal), no key speaks of another mode.
    struct Refusal
    {
        std::string_view error;
        std::int16_t refused;
        std::string_view typed, display;
    };
    // The typed text holds characters only the refused mode could use; they are dropped: "15a.5"
    // in decimal gives 15.5, "5iv" in Roman gives IV, and "102x" in binary gives 10.
    const Refusal cases[] = {
        {"1/0=", kRadixHex, "15a.5", "15.5"},
        {"{Rom}X[1/X]", kRadixDec, "5iv", "IV"},
        {"{Bin}1/0=", kRadixRoman, "102x", "10"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.error);
        Keypad k;
        press(k, c.error);
        ASSERT_TRUE(k.state().bError);
        const std::int16_t inForce = k.state().iCurrentRadix;
        EXPECT_FALSE(k.clickRadix(c.refused));
        EXPECT_EQ(k.state().iCurrentRadix, inForce);
        press(k, "[C]");
        type(k, c.typed);
        EXPECT_EQ(k.display(), c.display);
        for (int i = 0; i < kKeypadButtonCount; ++i) {
            EXPECT_EQ(k.enabled(i), kKeypadButtons[static_cast<std::size_t>(i)].enabledIn(inForce));
        }
        EXPECT_TRUE(k.clickRadix(c.refused)); // taken once the error is cleared
    }

    // A display the new mode cannot write is an error, but the mode still follows the option.
    Keypad large;
    // Eleven nines in octal overflow, yet the radix still becomes octal and key 31 is disabled.
    press(large, "99999999999{Oct}");
    EXPECT_EQ(large.display(), "ERROR - Overflow");
    EXPECT_EQ(large.state().iCurrentRadix, kRadixOct);
    EXPECT_FALSE(large.enabled(31));
}

TEST(Keypad, EnabledKeysFollowTheMode)
{
    Keypad k;
    press(k, "{Bin}");
    // Exactly these 23 keys are enabled in binary.
    const std::set<int> binary = {49, 42, 48, 19, 24, 25, 26, 11, 15, 16, 18, 21,
                                  22, 27, 28, 33, 34, 39, 40, 45, 46, 50, 51};
    for (int i = 0; i < kKeypadButtonCount; ++i) {
        EXPECT_EQ(k.enabled(i), binary.count(i) == 1) << i;
    }
    press(k, "{Rom}");
    for (const int i : {2, 3, 6, 7, 8, 9, 10, 19, 24, 25, 26}) {
        EXPECT_TRUE(k.enabled(i)) << i;
    }
    for (const int i : {0, 1, 4, 5, 12, 20, 30, 42, 48, 49}) {
        EXPECT_FALSE(k.enabled(i)) << i;
    }
    press(k, "{Hex}");
    EXPECT_TRUE(k.enabled(20));
    EXPECT_FALSE(k.enabled(12));
}

TEST(Keypad, ReopeningKeepsMemoryAndFirstNumberOnly)
{
    Keypad k;
    press(k, "{Hex}{Grad}~5[MS]+3");
    // load() resets the display, radix, angle, pending operation, Inv and entry, but keeps memory
    // (5) and bFirstNum, so MR shows 5 again.
    k.load();
    EXPECT_EQ(k.display(), "0.");
    EXPECT_EQ(k.state().iCurrentRadix, kRadixDec);
    EXPECT_EQ(k.state().iDegRadGrad, kAngleDeg);
    EXPECT_EQ(k.state().iMathFunction, kNoOperation);
    EXPECT_FALSE(k.invChecked());
    EXPECT_FALSE(k.state().bEntered);
    EXPECT_TRUE(k.state().bFirstNum);
    EXPECT_EQ(k.state().xMemory, 5);
    press(k, "[MR]");
    EXPECT_EQ(k.display(), "5");
}

TEST(Keypad, KeyboardMapByMode)
{
    struct Row
    {
        std::string_view options;
        std::string_view pressed; // characters that press a key
        std::string_view ignored;
    };
    // For each mode, the characters that must map to a key and those that must map to none.
    const Row rows[] = {
        {"", "0123456789./*+-=", "aAbBcCdDeEfFmMlLxXvViI,"},
        {"{Hex}", "0123456789aAbBcCdDeEfF", ".xXmMiI"},
        {"{Oct}", "01234567", "89aA."},
        {"{Bin}", "01", "23456789aA."},
        {"{Rom}", "cCdDmMlLxXvViI", "0123456789aAbBeEfF."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.options);
        Keypad k;
        press(k, row.options);
        for (const char c : row.pressed) {
            EXPECT_NE(k.keyButton(static_cast<unsigned char>(c)), std::nullopt) << c;
        }
        for (const char c : row.ignored) {
            EXPECT_EQ(k.keyButton(static_cast<unsigned char>(c)), std::nullopt) << c;
        }
        // Backspace (8), carriage return (13) and escape (27) map to keys 21, 51 and 11 in every
        // mode.
        EXPECT_EQ(k.keyButton(8), 21);
        EXPECT_EQ(k.keyButton(13), 51);
        EXPECT_EQ(k.keyButton(27), 11);
    }
    Keypad roman;
    press(roman, "{Rom}");
    EXPECT_EQ(roman.keyButton('x'), 8);
    EXPECT_EQ(roman.keyButton('c'), 2);
    EXPECT_EQ(roman.keyButton('*'), 33);
    Keypad k;
    type(k, "12+3\r");
    EXPECT_EQ(k.display(), "15");
    type(k, "\x1b");
    EXPECT_EQ(k.display(), "0.");
    type(k, "123\b");
    EXPECT_EQ(k.display(), "12");
}

TEST(Keypad, FunctionCharactersAndShortcutsPressOnlyEnabledKeys)
{
    Keypad k;
    type(k, "5q");
    // From 5, "q" squares to 25, "@" takes the square root back to 5, and "!" gives 120. After
    // escape, "2^3=" gives 8, "#" cubes it to 512, and "r" gives 1/512 = 0.001953125.
    EXPECT_EQ(k.display(), "25");
    type(k, "@");
    EXPECT_EQ(k.display(), "5");
    type(k, "!");
    EXPECT_EQ(k.display(), "120");
    type(k, "\x1b"
            "2^3=");
    EXPECT_EQ(k.display(), "8");
    type(k, "#r");
    EXPECT_EQ(k.display(), "0.001953125");
    EXPECT_EQ(k.shortcutButton("Ctrl+R"), keyIndex(KeyAction::MemoryRecall));
    EXPECT_EQ(k.shortcutButton("F9"), keyIndex(KeyAction::ChangeSign));
    EXPECT_EQ(k.shortcutButton("Ctrl+X"), std::nullopt);
    EXPECT_EQ(k.shortcutButton(""), std::nullopt);

    press(k, "{Rom}");
    // In Roman mode these letters press nothing, except "p" for pi; the loop also meets the
    // string's closing zero, which the test skips.
    for (const char c : "sSoOtTpPrR") {
        if (c != 0 && c != 'p' && c != 'P') { // PI works in every mode
            EXPECT_EQ(k.keyButton(static_cast<unsigned char>(c)), std::nullopt) << c;
        }
    }
    EXPECT_EQ(k.keyButton('p'), keyIndex(KeyAction::Pi));
    // Shortcuts follow the enabled keys as characters do: F9 finds no key in Roman mode, while
    // Ctrl+L still does.
    EXPECT_EQ(k.shortcutButton("F9"), std::nullopt); // "+/-" is off in Roman mode
    EXPECT_EQ(k.shortcutButton("Ctrl+L"), keyIndex(KeyAction::MemoryClear));
}

TEST(KeyTable, NamesActionsAndCharactersAreEachKeysOwn)
{
    std::set<std::string_view> names;
    std::set<char> characters;
    std::set<std::string_view> shortcuts;
    // Spoken names (inverse ones included), characters and shortcuts must be unique across the
    // table, and a key has an inverse spoken name only if it has an inverse caption.
    for (const KeypadButton& key : kKeypadButtons) {
        EXPECT_TRUE(names.insert(key.spokenName).second) << key.spokenName;
        if (!key.invSpokenName.empty()) {
            EXPECT_TRUE(names.insert(key.invSpokenName).second) << key.invSpokenName;
        }
        EXPECT_EQ(key.invSpokenName.empty(), key.invCaption.empty()) << key.caption;
        for (const char c : key.characters) {
            EXPECT_TRUE(characters.insert(c).second) << c;
        }
        if (!key.shortcut.empty()) {
            EXPECT_TRUE(shortcuts.insert(key.shortcut).second) << key.shortcut;
        }
    }
    // The grey digit C (2) and clear-all C (11) share a caption, so keyIndex tells them apart by
    // action.
    EXPECT_EQ(keyIndex(KeyAction::Digit, "C"), 2);
    EXPECT_EQ(keyIndex(KeyAction::ClearAll), 11);
    EXPECT_EQ(keyIndex(KeyAction::Multiply), 33);
    EXPECT_EQ(keyIndex(KeyAction::Digit, "X"), 8);
}

TEST(KeyTable, ArrowsWalkTheGridOverGapsAndUnusableKeys)
{
    const auto all = [](int) { return true; };
    const auto decimal = [](int key) { return kKeypadButtons[key].enabledIn(kRadixDec); };
    struct Move
    {
        int from;
        GridStep step;
        bool decimalOnly;
        std::optional<int> to;
    };
    // neighbourKey walks the grid, skipping empty cells and keys the predicate rejects, and
    // returns nothing when no key is left in that direction. From 0, Down reaches 6, but with
    // decimal-only keys it skips 6 and lands on 16.
    const Move moves[] = {
        {30, GridStep::Right, false, 31},
        {30, GridStep::Left, false, 29},
        {12, GridStep::Left, false, std::nullopt}, // row 3 has no keys left of Sin
        {16, GridStep::Up, false, 6},              // over the empty cell of row 3
        {12, GridStep::Up, false, 8},
        {12, GridStep::Up, true, std::nullopt},
        {51, GridStep::Down, false, std::nullopt},
        {0, GridStep::Down, false, 6},
        {0, GridStep::Down, true, 16},
    };
    for (const auto& [from, step, decimalOnly, to] : moves) {
        SCOPED_TRACE(from);
        EXPECT_EQ(neighbourKey(from, step,
                               decimalOnly ? std::function<bool(int)>(decimal)
                                           : std::function<bool(int)>(all)),
                  to);
    }
}

TEST(SpokenDisplay, LongNumeralsAreCountedNotSpelled)
{
    // Error texts and a numeral of 160 characters are spoken as they are.
    EXPECT_EQ(spokenDisplay("ERROR - Divide by Zero"), "ERROR - Divide by Zero");
    const std::string digits(160, '7');
    EXPECT_EQ(spokenDisplay(digits), digits);
    // 2147483647 in Roman is 2147483 Ms and then DCXLVII, so it is spoken as the M count and the
    // rest: 2147483 + 7 = 2147490 characters.
    EXPECT_EQ(spokenDisplay(GetDecRomanStr(2147483647)),
              "2147483 times M DCXLVII, 2147490 characters");
    std::string entry;
    for (int i = 0; i < 100; ++i) {
        entry += "12";
    }
    const std::string spoken = spokenDisplay(entry);
    // A 200-character entry is cut to its first 160 characters, followed by "..." and its length.
    EXPECT_TRUE(spoken.starts_with(entry.substr(0, 160) + "..."));
    EXPECT_TRUE(spoken.ends_with(", 200 characters"));
}

TEST(Keypad, TrueFactorialAndRealPower)
{
    // Factorial accepts fractions (4.5! is 52.34...), and 170! is the largest that fits; negatives
    // are invalid, and 13! overflows 32 bits in hexadecimal. Powers take real exponents. A
    // negative base with a fractional exponent is invalid, 0 to a negative power divides by zero,
    // and 10^400 and hexadecimal 2^32 (20) overflow.
    expectCases({
        {"0[X!]", "1"},
        {"4.5[X!]", "52.3427777845522"},
        {"170[X!]", "7.25741561530799E+306"},
        {"171[X!]", "ERROR - Overflow", true},
        {"3[+/-][X!]", "ERROR - Invalid argument", true},
        {"{Hex}D[X!]", "ERROR - Overflow", true}, // 13! needs more than 32 bits
        {"2[X^Y]10=", "1024"},
        {"2[X^Y].5=", "1.4142135623731"},
        {"2[X^Y]1[+/-]=", "0.5"},
        {"2[X^Y]2.9=", "7.46426393229446"},
        {"2[X^Y]0=", "1"},
        {"1[X^Y]999999999999999=", "1"},
        {"2[+/-][X^Y].5=", "ERROR - Invalid argument", true},
        {"0[X^Y]1[+/-]=", "ERROR - Divide by Zero", true},
        {"10[X^Y]400=", "ERROR - Overflow", true},
        {"{Hex}2[X^Y]20=", "ERROR - Overflow", true},
    });
    Keypad k;
    press(k, "10[X^Y]400=");
    // An overflowing power still clears the pending operation.
    EXPECT_EQ(k.state().iMathFunction, kNoOperation);
}

TEST(Keypad, FailuresEndAsErrorTexts)
{
    // A lone point counts as 0, both as an operand and added to memory. Overflow ends as an error
    // whether it comes from squaring or from memory arithmetic. A hexadecimal FFFFFFFFF stored and
    // recalled in decimal is 16^9 - 1 = 68719476735, beyond 32 bits. Function and memory keys
    // leave an error text alone.
    expectCases({
        {".+2=", "2"},
        {"[PI][MS][CE].[M+][MR]", "3.14159265358979"},
        {"99999999999[X^2][X^2][X^2][X^2][X^2]", "ERROR - Overflow", true},
        {"99999999999[X^2][X^2][X^2][X^2][MS]*[MR]=", "ERROR - Overflow", true},
        {"170[X!]*20=[MS][M+]", "ERROR - Overflow", true},
        {"{Hex}7FFFFFFF[X^2]", "ERROR - Overflow", true},
        {"{Hex}7FFFFFFF+1=", "ERROR - Overflow", true},
        {"{Hex}FFFFFFFF+1=", "ERROR - Overflow", true},
        {"{Hex}FFFFFFFFF[MS]{Dec}[MR]", "68719476735"},
        // An error text is not a number in any mode, so the keys that ignore bError keep it.
        {"6/0=[X^2][X!][Sqr][Sin][1/X][Mi-Km]", "ERROR - Divide by Zero", true},
        {"{Hex}6/0=[X^2][X^3][X!]", "ERROR - Divide by Zero", true},
        {"5[MS]6/0=[MR]", "ERROR - Divide by Zero", true},
        {"{Rom}VI/[C]...", "0."},
    });
    Keypad k;
    // Memory keys do nothing while the hexadecimal error is shown, so memory keeps 7.
    press(k, "7[MS]{Hex}6/0=[MS][M+][M-]");
    EXPECT_EQ(k.state().xMemory, 7);

    Keypad huge; // more hexadecimal digits than a double can hold
    // 300 hexadecimal Fs exceed the double range, so MS gives "Overflow" and stores nothing.
    press(huge, "{Hex}" + std::string(300, 'F') + "[MS]");
    EXPECT_EQ(huge.display(), "ERROR - Overflow");
    EXPECT_EQ(huge.state().xMemory, 0);

    Keypad longBinary; // worth 1, but longer than any binary text a double can be read from
    // The value is 1, but its text runs past the longest binary text the keypad reads, so MS
    // overflows and memory stays 0.
    press(longBinary, "{Bin}" + std::string(1030, '0') + "1[MS]");
    EXPECT_EQ(longBinary.display(), "ERROR - Overflow");
    EXPECT_EQ(longBinary.state().xMemory, 0);
}

} // namespace
} // namespace vq
