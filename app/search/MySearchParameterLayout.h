#pragma once

#include <memory>

class ComboBox;
class LinearLayout;
class MySearchParam;

/// The selectors of a search's word mode, accents, Bible range and
/// dictionary place over one parameter record.
class MySearchParameterLayout {
public:
    explicit MySearchParameterLayout(std::shared_ptr<MySearchParam> param);

    std::shared_ptr<ComboBox> searchTypeComboBox;
    std::shared_ptr<ComboBox> searchAccentsComboBox;
    std::shared_ptr<ComboBox> searchIntervalComboBox;
    std::shared_ptr<ComboBox> searchWhereComboBox;
    std::shared_ptr<MySearchParam> searchParam;
    /// The four selectors one above the other.
    std::shared_ptr<LinearLayout> contentLayout;

    /// Writes the selections back into the record; another position leaves a field.
    void operation_FillSearchParam();
    /// Selects what the record holds.
    void selectFromParam();
};
