#pragma once

#include "foundation/Pointer.h"
#include "foundation/RefCounter.h"
#include "foundation/String.h"
#include "framework/widgets/GUIControl.h"

#include <cstdint>
#include <vector>

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// A single column of text items, one row of the line height each, with one
// selected item that a click picks by position. The control rectangle's
// height follows the items (laid out at the next update); the line height
// follows the "Font name" and "Font size" attributes.
class ListView : public GUIControl {
public:
    class ListItem : public ph::RefCounter {
    public:
        ListItem(const ph::string& text, int32_t value) : value(value), text(text) {}
        int32_t value;
        ph::string text;
    };

    ListView();
    ~ListView() override;

    bool update(float dt) override;
    void Draw() override;
    // Selects the row under the mouse (when inside the visible area), then
    // the control's release.
    bool MouseUp(InputEvent* event) override;

    // An empty text adds nothing.
    void AddItem(const ph::string& text, int32_t value);
    void RemoveAllItems();
    // The first item with that text / value; nothing when none has it.
    void SelectItem(const ph::string& text);
    void SelectItem(int32_t value);
    int GetSelectedPos() const { return selected_; }
    // Only an index of an item.
    void SetSelectedPos(int index);
    // The selected item's text; empty when nothing is selected.
    ph::string GetSelectedItem() const;
    int GetItemCount() const { return static_cast<int>(items_.size()); }

    uint32_t GetSelectionColor() const { return selectionColor_; }
    void SetSelectionColor(uint32_t argb) { selectionColor_ = argb; }
    pr::Animation* GetSelectionAnimation() const { return selectionAnimation_.Get(); }
    // Drawn for the selection instead of the fill.
    void SetSelectionAnimation(pr::Animation* animation);
    float GetLineHeight() const { return lineHeight_; }
    void SetLineHeight(float height);

    // The rectangle's height becomes the rows' (1 without items).
    void UpdateLayout();

protected:
    void OnAttributeChanged(const ph::string& name) override;

private:
    static constexpr uint32_t kLayoutDirty = 0x1;

    // The rows, their texts and the selection, without the clip rectangle.
    void DrawItems();

    uint32_t layoutFlags_ = kLayoutDirty;
    std::vector<ph::Pointer<ListItem>> items_;
    int32_t selected_ = -1;
    uint32_t selectionColor_ = 0x64646464u;
    float lineHeight_ = 0.0f;
    ph::Pointer<pr::Animation> selectionAnimation_;
};

} // namespace wf
