/*
 * Turns the first press on a sheet into one callback, and offers a screenless presenter that
 * either presses by itself or waits for its caller.
 */
#include "engine/services/PurchaseSheet.hpp"

#include <utility>

namespace velmora {

PurchaseSheet::PurchaseSheet(std::string title, std::string price, std::function<void(PurchaseSheetAnswer)> onAnswer)
    : title_(std::move(title)), price_(std::move(price)), onAnswer_(std::move(onAnswer)) {}

bool PurchaseSheet::Answer(PurchaseSheetAnswer answer) {
    if (answered_) return false;
    // Set before the callback runs, so a press made from inside it returns false.
    answered_ = true;
    // Moved out first: the answer may well open the next sheet.
    auto onAnswer = std::move(onAnswer_);
    if (onAnswer) onAnswer(answer);
    return true;
}

void HeadlessPurchaseSheetPresenter::Present(std::shared_ptr<PurchaseSheet> sheet) {
    // Stored before any automatic answer, because Buy and Cancel find the sheet through showing().
    current_ = std::move(sheet);
    ++presented_;
    if (mode_ == Mode::AlwaysBuy) Buy();
    if (mode_ == Mode::AlwaysCancel) Cancel();
}

bool HeadlessPurchaseSheetPresenter::Buy() {
    PurchaseSheet* sheet = showing();
    return sheet && sheet->Buy();
}

bool HeadlessPurchaseSheetPresenter::Cancel() {
    PurchaseSheet* sheet = showing();
    return sheet && sheet->Cancel();
}

}  // namespace velmora
