#pragma once
// The report templates of the sale and the cash register (":/reports/frx…"),
// kept in this library's resources, which a static library registers itself.
// Every function that builds one of these reports calls it first.
void RegistraModelosRelatorio();
