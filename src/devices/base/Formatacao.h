#pragma once
// Numbers and dates as the till shows and reads them: Brazilian format, decimal
// comma, thousands point, dates dd/mm/yyyy. Pictures follow Delphi's FormatFloat
// and FormatDateTime so the texts of the program come out byte for byte.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Formats `valor` with a number picture:
//   0       digit, always shown
//   #       digit, shown only when significant
//   .       decimal point (shown as ','); only the first one counts
//   ,       in the integer part: group thousands with '.'
//   "x" 'x' quoted text, copied as is
//   ;       separates the pictures for positive, negative and zero values
//   other characters are copied as they are ("R$ ", "+", "-").
// The value is rounded half away from zero, on its 15-significant-digit decimal,
// to the number of decimal placeholders. A negative value gets one '-' in front of
// everything ("R$ ##0.00" on -5 gives "-R$ 5,00"), unless it rounds to zero or has
// a picture of its own. An empty picture formats like FloatToStr.
QString FormatFloat(const QString &formato, double valor);

// The shortest text for `valor` in at most 15 significant digits, decimal comma:
// 10.5 -> "10,5", 2 -> "2", 0.1 -> "0,1"; scientific ("1E20", "1,5E-7") only below
// 0.00001 or with more than 15 integer digits.
QString FloatToStr(double valor);

// Reads a number typed with the decimal comma. Spaces around it are ignored, as are
// an "R$" prefix and a leading '-' or '+' (before or after "R$"). With a comma, points
// are thousands separators ("1.234,56"); without one, a single point is the decimal
// separator ("1.5") and several points are thousands separators ("1.234.567").
// Empty or invalid text gives 0 and *ok = false.
double LeDecimal(const QString &texto, bool *ok = nullptr);

// Formats a date and time with a Delphi picture:
//   d dd      day (dd with a leading zero)      m mm   month
//   yy yyyy   year with 2 or 4 digits           h hh   hour (0-23)
//   n nn      minute                             s ss   second
//   z zzz     milliseconds (zzz with 3 digits)   / :    date and time separators
//   "x" 'x'   quoted text, copied as is
// Also ddd/dddd (weekday "dom"/"domingo"), mmm/mmmm (month "mar"/"março") and
// ddddd (dd/mm/yyyy). m or mm coming right after an h or hh token (separators and
// literal text in between allowed) means minutes. These letters are tokens in
// either case, so plain words belong in quotes; any other character is copied.
QString FormatDateTime(const QString &formato, const QDateTime &momento);

// "dd/mm/yyyy"; empty for a null date.
QString DataTexto(const QDate &data);
// "hh:mm:ss"; empty for a null time.
QString HoraTexto(const QTime &hora);
// Reads "dd/mm/yyyy" (spaces around allowed, day and month also with one digit);
// anything else, or a date that does not exist, gives a null QDate.
QDate LeData(const QString &texto);
