// The texts the service replies with. Success replies are what the game parses; every refusal is
// a Chinese sentence that the game shows as it is, never a number (a number would read as a count).
#pragma once

#include <string_view>

namespace idleship::server::replies {

// Success: the login head, its separator before the count, the upload confirmation.
inline constexpr std::string_view kLoginHead = " 登录成功";
inline constexpr std::string_view kLoginSeparator = "|";
inline constexpr std::string_view kSaved = "存档成功";
// The version list: one line per kept upload, newest first, "number|unix seconds|bytes".
inline constexpr char kVersionFieldSeparator = '|';

// Refusals.
inline constexpr std::string_view kBadName =
    "用户名无效：需为1到32个字符，不能含控制字符，首尾不能有空格";
inline constexpr std::string_view kBadDeviceId = "设备识别号无效";
inline constexpr std::string_view kWrongDevice =
    "该用户名已绑定其他设备，请使用原设备登录或联系管理员";
inline constexpr std::string_view kUnknownUser = "用户不存在，请先登录";
inline constexpr std::string_view kRegistrationClosed = "该用户名尚未注册，暂不开放新用户注册";
inline constexpr std::string_view kNoUsesLeft = "免广告次数已用完";
inline constexpr std::string_view kNoSave = "云端没有存档";
inline constexpr std::string_view kNoVersion = "云端没有该版本的存档";
inline constexpr std::string_view kBadVersion = "版本号无效";
inline constexpr std::string_view kEmptySave = "存档内容为空";
inline constexpr std::string_view kBadSave = "存档内容无效";
inline constexpr std::string_view kSaveTooLarge = "存档过大，未保存";
inline constexpr std::string_view kBadRequest = "请求无效";
inline constexpr std::string_view kRequestTooLarge = "请求过大";
inline constexpr std::string_view kNotFound = "未找到";
inline constexpr std::string_view kServerBusy = "服务器繁忙，请稍后再试";

}  // namespace idleship::server::replies
