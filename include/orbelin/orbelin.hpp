// Orbelin: builds the text of SQL statements.
//
//   #include <orbelin/orbelin.hpp>
//
//   orbelin::clsOrbelin b;
//   b.AddTable(u"Customers");
//   b.AddSimpleWhereClause(u"City", orbelin::Value(u"Paris"));
//   b.SQL();  // SELECT * FROM Customers WHERE (City = 'Paris')
#ifndef ORBELIN_ORBELIN_HPP_
#define ORBELIN_ORBELIN_HPP_

#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/enums.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_visit.hpp"
#include "orbelin/version.hpp"

#endif  // ORBELIN_ORBELIN_HPP_
