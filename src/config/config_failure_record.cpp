/*
 * Joins the path and the reader's text, whole and unshortened, into one finished record.
 */
#include "config/config_failure_record.hpp"

namespace cradlebond {

std::string ConfigFailureRecord(const std::string& path, std::string_view what) {
  return "Cradlebond did not start: cannot use the configuration file " + path + ": " +
         std::string(what);
}

}  // namespace cradlebond
