/*
 * Gives a test its own PostgreSQL schema: the constructor creates it over a short-lived connection
 * and builds an address whose connections work inside it, and the destructor drops it with all it
 * holds.
 */
#include "support.hpp"

#include <libpq-fe.h>

namespace server_test {
namespace {
void Exec(const std::string& url, const std::string& sql) {
  PGconn* c = PQconnectdb(url.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    std::string why = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("test PostgreSQL: " + why);
  }
  PQclear(PQexec(c, "SET client_min_messages = warning"));
  PGresult* r = PQexec(c, sql.c_str());
  // Only statements that return no rows pass; a SELECT would end as PGRES_TUPLES_OK and throw
  // here.
  bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
  std::string why = PQresultErrorMessage(r);
  PQclear(r);
  PQfinish(c);
  if (!ok) throw std::runtime_error("test PostgreSQL: " + why);
}
}  // namespace

PgSchema::PgSchema(const std::string& baseUrl) : base_(baseUrl) {
  std::random_device rd;
  name_ = "t" + std::to_string(rd()) + std::to_string(rd());
  Exec(base_, "CREATE SCHEMA " + name_);
  // The parameter joins with "&" when the base address already has a query; %3D is the encoded
  // "=", so the server receives -csearch_path=name.
  url_ = base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + name_;
}

PgSchema::~PgSchema() {
  try {
    Exec(base_, "DROP SCHEMA " + name_ + " CASCADE");
  } catch (...) {
  }
}

}  // namespace server_test
