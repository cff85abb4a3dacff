#pragma once
// Section names of OrderSet.ini and launcher.ini shared by the files of this folder.
namespace dealpad::setfile {

inline constexpr const char* kOrderInfo = "Order Info";
inline constexpr const char* kFuoptInfo = "Fuopt Info";
inline constexpr const char* kConfirmSection = "SHOWCONFIRM_WND";

}  // namespace dealpad::setfile
