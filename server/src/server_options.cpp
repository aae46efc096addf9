/*
 * Turns the argument list into a CommandLine in one pass from left to right. The first word may
 * pick the mode; after it come flags, as "--flag value" or "--flag=value", each checked and stored
 * as it is read. Storage flags are tried first and go to the active mode's options, and the serve
 * flags are reached only outside admin mode. Rules that tie several options together wait until
 * the loop has ended. Bad input leaves as std::invalid_argument, so no half-checked result is
 * returned.
 */
#include "server_options.h"

#include <charconv>
#include <stdexcept>

namespace idleship::server {
namespace {

// Accepts the whole text or nothing: std::from_chars skips no blanks and takes no '+', so " 80"
// and "+80" are refused. Callers narrow the result, so the max they pass must fit the type they
// cast to.
long long ParseInteger(const std::string& flag, const std::string& text, long long min,
                       long long max) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A failed parse leaves value at 0, which is in range for flags such as --port, so the error
  // needs its own test. "80x" parses as 80 but stops at the 'x', which the comparison with the end
  // catches.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
    throw std::invalid_argument(flag + " needs a whole number from " + std::to_string(min) +
                                " to " + std::to_string(max) + ", not '" + text + "'");
  }
  return value;
}

// A base path of letters, digits and "/._~-", made to start and end with '/'.
std::string NormalisedBasePath(const std::string& text) {
  // Plain range comparisons do not depend on the locale, and the bytes of non-ASCII text fail
  // them. '%' and '?' fail as well, so the path can hold neither an escape nor a query.
  for (const char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '.' || c == '_' || c == '~' || c == '-';
    if (!ok) throw std::invalid_argument("--base-path may hold only letters, digits and /._~-");
  }
  std::string path = text;
  // Empty text becomes "/" here, which also makes back() valid below. "game" ends up as "/game/",
  // while "/" stays one slash that serves as both ends.
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  if (path.back() != '/') path.push_back('/');
  // Searched only once both end slashes are there, so a bare ".." is found as "/../". A name like
  // "a..b" passes.
  if (path.find("//") != std::string::npos || path.find("/../") != std::string::npos) {
    throw std::invalid_argument("--base-path must not contain empty or '..' segments");
  }
  return path;
}

// Reads the storage flags that serve and admin share; false when `flag` is not one of them.
bool StorageFlag(const std::string& flag, const std::string& value, StorageOptions& storage) {
  if (flag == "--sqlite") {
    storage.sqlite_path = value;
  } else if (flag == "--postgres") {
    storage.postgres = value;
  } else if (flag == "--sqlite-sync") {
    // A known flag with a bad value throws instead of returning false, since false would make the
    // caller report the flag as unknown.
    if (value != "full" && value != "normal") {
      throw std::invalid_argument("--sqlite-sync is 'full' or 'normal'");
    }
    storage.sqlite_full_sync = value == "full";
  } else if (flag == "--pg-pool") {
    storage.postgres_pool = static_cast<int>(ParseInteger(flag, value, 1, 1024));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Expects the arguments without the program name, because the first one is compared with the mode
// words. When a flag is repeated, the last value wins.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  std::size_t i = 0;
  if (i < args.size() && args[i] == "admin") {
    line.mode = Mode::kAdmin;
    ++i;
  } else if (i < args.size() && args[i] == "serve") {
    ++i;
  }
  for (; i < args.size(); ++i) {
    std::string flag = args[i];
    // Returns before the checks after the loop, so "--cert a --help" prints help although the key
    // is absent. Flags to the left of it have already been checked and may have thrown.
    if (flag == "--help" || flag == "-h") {
      line.mode = Mode::kHelp;
      return line;
    }
    // With position 0, rfind can match only at the start, which makes this a prefix test. Storage
    // options must come before the admin command: in "admin list --sqlite x" the last two
    // arguments become words of the command.
    if (flag.rfind("--", 0) != 0) {
      if (line.mode != Mode::kAdmin)
        throw std::invalid_argument("unexpected argument '" + flag + "'");
      // The admin command and its arguments: names may start with anything, so take the rest.
      line.admin.words.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    std::string value;
    // Splits at the first '=' only, so "--postgres=host=a dbname=b" keeps "host=a dbname=b" as its
    // value. The value is copied out before flag is cut short.
    const auto equals = flag.find('=');
    if (equals != std::string::npos) {
      value = flag.substr(equals + 1);
      flag.resize(equals);
    } else {
      // The next argument is the value whatever it looks like, which lets "--access-log -" through
      // but also means that "--host --help" sets the host to "--help".
      if (i + 1 >= args.size()) throw std::invalid_argument(flag + " needs a value");
      value = args[++i];
    }
    StorageOptions& storage = line.mode == Mode::kAdmin ? line.admin.storage : line.serve.storage;
    if (StorageFlag(flag, value, storage)) continue;
    if (line.mode == Mode::kAdmin) throw std::invalid_argument("unknown admin option " + flag);

    ServeOptions& serve = line.serve;
    if (flag == "--host") {
      serve.host = value;
    } else if (flag == "--port") {
      serve.port = static_cast<int>(ParseInteger(flag, value, 0, 65535));
    } else if (flag == "--base-path") {
      serve.base_path = NormalisedBasePath(value);
    } else if (flag == "--web-root") {
      serve.web_root = value;
    } else if (flag == "--cert") {
      serve.cert_file = value;
    } else if (flag == "--key") {
      serve.key_file = value;
    } else if (flag == "--allow-origin") {
      serve.allow_origin = value;
    } else if (flag == "--threads") {
      serve.threads = static_cast<int>(ParseInteger(flag, value, 2, 4096));
    } else if (flag == "--io-threads") {
      serve.io_threads = static_cast<int>(ParseInteger(flag, value, 0, 256));
    } else if (flag == "--max-connections") {
      serve.max_connections = static_cast<int>(ParseInteger(flag, value, 1, 1000000));
    } else if (flag == "--max-connections-per-address") {
      serve.max_connections_per_address = static_cast<int>(ParseInteger(flag, value, 1, 1000000));
    } else if (flag == "--access-log") {
      serve.access_log = value;
    } else if (flag == "--registration") {
      if (value != "open" && value != "closed") {
        throw std::invalid_argument("--registration is 'open' or 'closed'");
      }
      serve.service.open_registration = value == "open";
    } else if (flag == "--initial-uses") {
      serve.service.initial_uses = static_cast<int>(ParseInteger(flag, value, 0, 1000000));
    } else if (flag == "--max-save-bytes") {
      // The upper bound is 268435456 bytes, which fits std::size_t even where that has 32 bits.
      serve.service.max_save_bytes =
          static_cast<std::size_t>(ParseInteger(flag, value, 1024, 256LL * 1024 * 1024));
    } else {
      throw std::invalid_argument("unknown option " + flag);
    }
  }
  // The two empty() results differ exactly when one of the files is given without the other.
  // Tested after the loop because the flags may come in either order.
  if (line.mode == Mode::kServe && line.serve.cert_file.empty() != line.serve.key_file.empty()) {
    throw std::invalid_argument("--cert and --key go together");
  }
  // Only the presence of a command is checked here, not whether its name is known.
  if (line.mode == Mode::kAdmin && line.admin.words.empty()) {
    throw std::invalid_argument("admin needs a command: grant, bind, show or list");
  }
  return line;
}

// Returns a string literal, which lives as long as the program and must not be freed. The defaults
// in parentheses are written by hand, so a changed default in ServeOptions, ServiceSettings or
// StorageOptions has to be repeated here.
const char* UsageText() {
  return R"(idleship-server: the game's web service (login.php, UseAD.php, cloudsave.php, cloudsaveread.php)

usage:
  idleship-server [serve] [options]
  idleship-server admin [storage options] grant NAME COUNT     add (or with a negative COUNT take)
                                                             ad-free uses; prints the new count
  idleship-server admin [storage options] bind NAME DEVICE_ID  bind NAME to a device, creating the
                                                             account if needed
  idleship-server admin [storage options] show NAME            one account, tab-separated
  idleship-server admin [storage options] list                 every account, tab-separated

serve options:
  --host ADDR             address to listen on (127.0.0.1)
  --port N                port (8080); 0 picks a free port, printed on start
  --base-path PATH        path the four scripts live under (/)
  --web-root DIR          also serve the files of DIR at /
  --cert FILE --key FILE  serve HTTPS with this PEM certificate chain and key
  --allow-origin ORIGIN   let pages of ORIGIN call the scripts (CORS)
  --registration open|closed   whether a first login may claim a free name (open)
  --initial-uses N        ad-free uses of a new account (0)
  --max-save-bytes N      largest cloud save text accepted (2097152); larger ones are refused
  --threads N             threads that run requests against the database (16)
  --io-threads N          threads that serve the connections (one per core)
  --max-connections N     open client connections at most (10000; idle ones close first)
  --max-connections-per-address N   open connections from one client address at most (1024)
  --access-log FILE|-|off JSON-lines access log; - is standard error (-)

storage options (serve and admin):
  --sqlite PATH           SQLite database file, created on first start (idleship.db)
  --sqlite-sync full|normal    fsync each batched commit, or only at checkpoints (full)
  --postgres CONNINFO     use PostgreSQL instead, e.g. "host=127.0.0.1 dbname=idleship"
  --pg-pool N             PostgreSQL connections per instance (32)
)";
}

}  // namespace idleship::server
