#include "orders.h"

#include <cstdint>

OrderRecord* FindOrder(ParseContext* context, const char* name) {
  for (int32_t i = context->orders.count - 1; i >= 0; --i) {
    auto* order = static_cast<OrderRecord*>(context->orders.items[i]);
    if (order->name && SameFormulaName(order->name, INT32_MAX, name))
      return order;
  }
  return nullptr;
}

OrderRecord* NewOrder(ParseContext* context, const char* name) {
  OrderRecord* order = NewOrderRecord(&context->orders);
  if (!order)
    return nullptr;
  order->name = AddStringCopy(name, &context->strings);
  return order->name ? order : nullptr;
}
