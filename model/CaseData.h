// The case of one exchanger as plain data: every numeric field with its text, its value in
// SI, where the value came from and its unit; the choices, materials and notes; and what the
// calculation keeps between calls. The window, the case file, the report and the calculation
// are views of it; it knows nothing of widgets. Fields live in one flat array indexed by
// Field: reading a value is an array access, writing a result formats its text in place.
#pragma once

#include "model/FieldSchema.h"
#include "model/SideFields.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tubalon::model {

// Colours as case files store them: signed 32-bit colour values, system colours negative.
inline constexpr int kColorWindow = -16777211;     // the window colour: an input
inline constexpr int kColorButtonFace = -16777201; // grey: nothing given or computed yet
inline constexpr int kColorComputed = 14670590;    // $00DFDAFE (red 254, green 218, blue 223)
inline constexpr int kColorSolved = 65535;         // $0000FFFF, yellow

// Where a field's value came from, shown by its colour. Whether a field is enabled is held
// beside it: a disabled field keeps the colour it had, and case files store both.
enum class Provenance : std::uint8_t {
    Blank,    // untouched since the page was made (grey)
    Input,    // typed or given by the user, or cleared (window colour)
    Computed, // written by the calculation
    Solved,   // solved by the heat-balance completion
};
int ColorOf(Provenance p);
// The provenance a stored colour stands for; empty for a colour the program never writes.
std::optional<Provenance> ProvenanceOfColor(int color);

// Relative change below which a result keeps its old text.
inline constexpr double kResultTolerance = 0.0001;

// Choices hold the position of the item picked, -1 (None) when nothing is picked, as a case
// file may say.
enum class Shape : std::int8_t { None = -1, Straight, Helical, Kettle };
enum class Mode : std::int8_t { None = -1, Design, Rating, Simulation };
enum class Phase : std::int8_t { None = -1, SinglePhase, Condensing };
enum class FlowArrangement : std::int8_t { None = -1, CounterCurrent, CoCurrent };
enum class Placement : std::int8_t { None = -1, Vertical, Horizontal };
// Which side is hot, as the mean-temperature step last found ("热流体"/"冷流体").
enum class FluidRole : std::uint8_t { Unknown, Hot, Cold };
// What SlD means, shown by its caption.
enum class LengthMeaning : std::uint8_t { PassLength, CoilDiameter, KettleHeight, KettleLength };
std::string_view CaptionOf(LengthMeaning m);

// A wall or insulation material as the calculation needs it.
struct Material {
    std::string name;
    double conductivity = 0; // W/(m·K)
    bool operator==(const Material&) const = default;
};

// What the calculation keeps between calls.
struct PassMemory {
    bool temperaturesChanged = false; // a temperature text changed since the mean-temperature step
    bool flowChanged = false;         // the flow arrangement or the shape was picked since then
    double heldHeatLoss = 0;          // QLD as the last heat-balance completion read it, W
    double innerShare = 0;            // LatD ÷ 100
    double annulusShare = 0;          // LarD ÷ 100
};

// A text held without allocation up to kInline bytes, which every number text the program
// writes fits; longer texts (what a user may type, a note) go to the heap.
class CaseText {
public:
    static constexpr std::size_t kInline = 31;
    std::string_view view() const {
        return size_ == kLarge ? std::string_view(large_) : std::string_view(small_.data(), size_);
    }
    bool empty() const { return size_ == 0; }
    void assign(std::string_view s);
    CaseText() = default;
    CaseText(const CaseText&) = default;
    CaseText(CaseText&&) = default;
    CaseText& operator=(CaseText&&) = default;
    // A short text is copied without touching the long one (a copied case is mostly numbers).
    CaseText& operator=(const CaseText& o) {
        small_ = o.small_;
        size_ = o.size_;
        if (o.size_ == kLarge)
            large_ = o.large_;
        else if (!large_.empty())
            large_.clear();
        return *this;
    }
    bool operator==(const CaseText& o) const { return view() == o.view(); }

private:
    static constexpr std::uint8_t kLarge = 0xFF;
    std::array<char, kInline> small_{};
    std::uint8_t size_ = 0;
    std::string large_;
};

// Outcome of writing a value into a field.
enum class WriteOutcome : std::uint8_t {
    Kept,      // within the tolerance of what the field holds: nothing written
    Written,   // text, provenance and read-only state written
    NotFinite, // the value in the field's unit is not a finite number: nothing written
};

class CaseData {
public:
    // The case of a fresh page: every field empty in its first unit with its initial look,
    // every choice at its first item (the margin at "0"), automatic pipes ticked.
    CaseData();

    // ---- numeric fields ----
    std::string_view Text(Field f) const {
        const FieldSlot& s = field(f);
        if (s.textDue) FormatDue(s);
        return s.text.view();
    }
    // The text is not empty. Blanks count as text; such a field has no value.
    bool Filled(Field f) const {
        const FieldSlot& s = field(f);
        return s.textDue || !s.text.empty();
    }
    // No text, or blanks only (a written result always has its text).
    bool BlankText(Field f) const;
    // The trimmed text is a number whose SI value is finite.
    bool HasValue(Field f) const { return field(f).number; }
    // The SI value: the number of the text times the unit's factor; 0 without a value.
    double SI(Field f) const { return field(f).si; }
    std::optional<double> Value(Field f) const {
        return HasValue(f) ? std::optional<double>(SI(f)) : std::nullopt;
    }
    Provenance ProvenanceOf(Field f) const { return field(f).provenance; }
    // The colour a case file stores: the provenance's, or the one SetColor kept.
    int Color(Field f) const { return field(f).color.value_or(ColorOf(ProvenanceOf(f))); }
    bool Enabled(Field f) const { return field(f).enabled; }
    bool ReadOnly(Field f) const { return field(f).readOnly; }
    bool BlueFont(Field f) const { return field(f).blueFont; }
    // Position in the field's unit list (-1 when a case file picked none) and its factor.
    int Unit(Field f) const { return field(f).unit; }
    double Factor(Field f) const { return field(f).factor; }

    // The text as typed or stored; provenance and states stay.
    void SetText(Field f, std::string_view text);
    // The text of the SI value in the field's unit, in the 15-digit form; the value is then
    // that text read back, as after saving and opening the case.
    WriteOutcome SetValue(Field f, double si);
    // A calculated value: written, with the provenance and read-only, unless the field holds
    // a number within the relative tolerance of it (absolute when that number is 0). The
    // value is kept as the number given; its text is made when it is first read, and
    // SettleResults makes the value that text read back.
    WriteOutcome WriteResult(Field f, double si, Provenance p = Provenance::Computed,
                             double tolerance = kResultTolerance);
    // Every result written since the last call: its text made and its value read back from
    // it, as SetValue writes at once. A calculation call ends with it, so that the case holds
    // what a case file would give again.
    void SettleResults();
    // Back to an empty input; false when it was one already.
    bool ClearResult(Field f);
    // A new unit factor; a numeric text is converted so that its SI value stays.
    void SetFactor(Field f, double factor);
    // The user's pick of a unit: the index and its factor, converting the text. False (and
    // nothing changed) for an index outside the list.
    bool PickUnit(Field f, int index);
    // The index alone, as a case file restores it after the factor.
    void SetUnitIndex(Field f, int index) { field(f).unit = static_cast<std::int8_t>(index); }
    // A new provenance; a colour kept by SetColor is forgotten.
    void SetProvenance(Field f, Provenance p) { Mark(field(f), p); }
    // A colour as a case file stores it: the provenance it stands for. A colour the program
    // never writes makes an input (as the calculation takes it) and is kept as it is, so that
    // the case is written back with it.
    void SetColor(Field f, int color) { Paint(field(f), color); }
    void SetEnabled(Field f, bool on) { field(f).enabled = on; }
    void SetReadOnly(Field f, bool on) { field(f).readOnly = on; }
    void SetBlueFont(Field f, bool on) { field(f).blueFont = on; }

    // Back to the state of a fresh page (text, unit, provenance, states; a choice its first item).
    void Reset(const CaseItem& item);
    // The item as another case holds it (a fresh page of another shape), its material too.
    void Reset(const CaseItem& item, const CaseData& from);

    // ---- the other controls ----
    // Lists and radio groups: the item picked, -1 none; the check box: 1 ticked, 0 not.
    int Choice(Control c) const { return control(c).choice; }
    void SetChoice(Control c, int index) { control(c).choice = static_cast<std::int8_t>(index); }
    // Plain edits and notes.
    std::string_view Text(Control c) const { return control(c).text.view(); }
    void SetText(Control c, std::string_view text);
    Provenance ProvenanceOf(Control c) const { return control(c).provenance; }
    int Color(Control c) const { return control(c).color.value_or(ColorOf(ProvenanceOf(c))); }
    bool Enabled(Control c) const { return control(c).enabled; }
    bool ReadOnly(Control c) const { return control(c).readOnly; }
    void SetProvenance(Control c, Provenance p) { Mark(control(c), p); }
    void SetColor(Control c, int color) { Paint(control(c), color); }
    void SetEnabled(Control c, bool on) { control(c).enabled = on; }
    void SetReadOnly(Control c, bool on) { control(c).readOnly = on; }

    // ---- the choices as the calculation reads them ----
    Shape shape() const { return static_cast<Shape>(Choice(Control::ShapeD)); }
    Mode mode() const { return static_cast<Mode>(Choice(Control::CalTypeD)); }
    FlowArrangement flow() const { return static_cast<FlowArrangement>(Choice(Control::FlowType)); }
    Placement placement() const { return static_cast<Placement>(Choice(Control::LayType)); }
    Phase phase(Side s) const { return static_cast<Phase>(Choice(PhaseControl(s))); }
    bool autoPipes() const { return Choice(Control::CBAuto) == 1; }
    void SetShape(Shape s) { SetChoice(Control::ShapeD, static_cast<int>(s)); }
    void SetMode(Mode m) { SetChoice(Control::CalTypeD, static_cast<int>(m)); }
    void SetFlow(FlowArrangement f) { SetChoice(Control::FlowType, static_cast<int>(f)); }
    void SetPlacement(Placement p) { SetChoice(Control::LayType, static_cast<int>(p)); }
    void SetPhase(Side s, Phase p) { SetChoice(PhaseControl(s), static_cast<int>(p)); }
    void SetAutoPipes(bool on) { SetChoice(Control::CBAuto, on ? 1 : 0); }
    static Control PhaseControl(Side s) { return FieldsOf(s).phase; }

    // The required area margin as a fraction (CsminD ÷ 100); empty when none is picked.
    std::optional<double> requiredMargin() const;
    // Wall and insulation materials: SmD (shell), TmD (tube), PmD (insulation), FinmD (fins).
    const Material& material(Control list) const;
    // The list's index and the item's values (the binder reads them from the choice table).
    void SetMaterial(Control list, int index, Material m);
    // The hot/cold text of a side (HTrD, HTtD).
    FluidRole role(Side s) const;
    // The non-condensable share of a side (LarD, LatD) as a fraction: 0 for an empty text,
    // empty when the text is not a number.
    std::optional<double> nonCondensableShare(Side s) const;
    std::string_view note(Side s) const { return Text(FieldsOf(s).note); }

    // What SlD means now, as its caption shows.
    LengthMeaning lengthMeaning = LengthMeaning::PassLength;
    PassMemory memory;

    // Each mode's fields as the user left that mode, and each shape's SlD (pass length, coil
    // diameter, kettle height or length), for going back to it; not stored in case files.
    void StashMode(Mode m);
    // The fields and the automatic pipe choice as StashMode kept them for m; the choice is
    // returned, nothing when m was never left.
    std::optional<bool> RestoreMode(Mode m);
    void StashLength(Shape s);
    // Forgets what the modes and shapes left behind (another case was opened or begun).
    void ForgetStashes() {
        modeStash_ = {};
        lengthStash_ = {};
    }
    // SlD as StashLength kept it for s; false (SlD untouched) when s was never left.
    bool RestoreLength(Shape s);

    // Every field and control and the materials alike; what the calculation keeps between
    // calls (memory) and the stashes are not compared.
    bool SameCase(const CaseData& o) const {
        return fields_ == o.fields_ && controls_ == o.controls_ && tube_ == o.tube_ &&
               shell_ == o.shell_ && insulation_ == o.insulation_ && fin_ == o.fin_;
    }

private:
    struct FieldSlot {
        // A result's text is made when it is read (textDue); until SettleResults its value is
        // the number written (unsettled).
        mutable CaseText text;
        mutable bool textDue = false;
        mutable bool unsettled = false;
        double si = 0;
        double factor = 1;
        std::int8_t unit = 0;
        Provenance provenance = Provenance::Blank;
        std::optional<std::int32_t> color; // a colour the program never writes, from a file
        bool number = false;
        bool enabled = true;
        bool readOnly = false;
        bool blueFont = false;
        bool operator==(const FieldSlot&) const = default;
    };
    struct ControlSlot {
        CaseText text;
        double number = 0; // an edit's text as a number, when `isNumber`
        bool isNumber = false;
        std::int8_t choice = 0;
        Provenance provenance = Provenance::Input;
        std::optional<std::int32_t> color;
        bool enabled = true;
        bool readOnly = false;
        bool operator==(const ControlSlot&) const = default;
    };
    template <class Slot> static void Mark(Slot& s, Provenance p) {
        s.provenance = p;
        s.color.reset();
    }
    template <class Slot> static void Paint(Slot& s, int color) {
        const std::optional<Provenance> p = ProvenanceOfColor(color);
        Mark(s, p.value_or(Provenance::Input));
        if (!p) s.color = color;
    }

    FieldSlot& field(Field f) { return fields_[Index(f)]; }
    const FieldSlot& field(Field f) const { return fields_[Index(f)]; }
    ControlSlot& control(Control c) { return controls_[Index(c)]; }
    const ControlSlot& control(Control c) const { return controls_[Index(c)]; }
    // The text of a written result, in the 15-digit form of SetValue.
    static void FormatDue(const FieldSlot& s);
    // Sets the text and reads it again; a changed temperature marks the mean difference due.
    void Assign(Field f, std::string_view text);

    std::array<FieldSlot, kFieldCount> fields_;
    std::array<ControlSlot, kControlCount> controls_;
    Material tube_, shell_, insulation_, fin_;
    // Shared: a copy of the case (the undo stack keeps many) does not copy them.
    std::array<std::shared_ptr<const std::array<FieldSlot, kFieldCount>>, 3> modeStash_;
    std::array<bool, 3> modeAutoPipes_{};
    std::array<std::optional<FieldSlot>, 3> lengthStash_;
};

} // namespace tubalon::model
