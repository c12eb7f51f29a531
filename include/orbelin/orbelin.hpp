// Orbelin: builds the text of SQL statements.
//
//   #include <orbelin/orbelin.hpp>
//
//   orbelin::clsOrbelin b;
//   b.AddTable(u"Customers");
//   b.AddSimpleWhereClause(u"City", orbelin::Value(u"Paris"));
//   b.SQL();  // SELECT * FROM Customers WHERE (City = 'Paris')
// Threads: see each header; in short, one thread at a time per builder,
// distinct builders and Values on distinct threads freely, and each
// thread's spare buffers its own (spare_buffers.hpp).
#ifndef ORBELIN_ORBELIN_HPP_
#define ORBELIN_ORBELIN_HPP_

#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "orbelin/spare_buffers.hpp"
#include "orbelin/statement.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_visit.hpp"
#include "orbelin/version.hpp"

#endif  // ORBELIN_ORBELIN_HPP_
