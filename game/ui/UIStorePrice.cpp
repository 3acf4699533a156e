/*
 * Looks for the product on every update until the store has it for sale, then writes its price
 * once and stops looking.
 */
#include "game/ui/UIStorePrice.hpp"

#include "engine/ui/Text.hpp"
#include "game/services/QNIAP.hpp"

namespace velmora {

void UIStorePrice::OnEnable() {
    // Makes each opening read the price afresh.
    shown_ = false;
    if (label) label->SetText("...");
    Update();
}

void UIStorePrice::Update() {
    if (shown_ || !label || !QNIAP::IsInitialized()) return;
    if (const std::optional<StoreProduct> product = QNIAP::m_StoreController->FindProduct(productId);
        product && product->availableToPurchase) {
        label->SetText(product->price);
        shown_ = true;
    }
}

}  // namespace velmora
