// SPDX-License-Identifier: BSD-3-Clause
// SPDX-FileCopyrightText: 2026 The PLModels developers

#include "sortvalueorder_p.h"

#include <QtCore/qstring.h>

#include <cmath>

namespace Pl {

namespace {

// The order of the enumerators is the sort order between kinds, since compareSortValues() compares
// them as integers. Reordering them, or adding one in the middle, reorders mixed data.
enum class Kind { Invalid, Number, Text, Other };

Kind kindOf(const QVariant &value)
{
    // A bool ranks with the numbers, so true and 1 compare equal. A char is a number too, while a
    // QChar is text.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return Kind::Invalid;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return Kind::Number;
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return Kind::Text;
    default:
        return Kind::Other;
    }
}

template <typename T>
int threeWay(const T &left, const T &right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

// Whole numbers compare exactly; a double against anything by value.
int compareNumbers(const QVariant &left, const QVariant &right)
{
    const auto isWhole = [](const QVariant &value) {
        const int type = value.typeId();
        return type != QMetaType::Double && type != QMetaType::Float;
    };
    if (isWhole(left) && isWhole(right)) {
        // Signed and unsigned 64-bit values share no integer type that holds both, so the sign is
        // settled first. For -1 against an unsigned 5, leftNegative alone is true and the answer
        // is -1; converted to unsigned, -1 would become the largest value and sort last. The type
        // checks keep an unsigned value above the signed maximum, which toLongLong() turns
        // negative, from counting as negative.
        if (left.typeId() == QMetaType::ULongLong || right.typeId() == QMetaType::ULongLong
            || left.typeId() == QMetaType::ULong || right.typeId() == QMetaType::ULong) {
            const bool leftNegative = left.toLongLong() < 0 && left.typeId() != QMetaType::ULongLong
                    && left.typeId() != QMetaType::ULong;
            const bool rightNegative = right.toLongLong() < 0 && right.typeId() != QMetaType::ULongLong
                    && right.typeId() != QMetaType::ULong;
            if (leftNegative != rightNegative)
                return leftNegative ? -1 : 1;
            if (leftNegative)
                return threeWay(left.toLongLong(), right.toLongLong());
            return threeWay(left.toULongLong(), right.toULongLong());
        }
        return threeWay(left.toLongLong(), right.toLongLong());
    }
    const double a = left.toDouble();
    const double b = right.toDouble();
    // NaN is neither less nor greater than any number, so threeWay(a, b) would call it equal to
    // all of them. Comparing the negated tests puts it first: NaN against 3.0 is threeWay(false,
    // true), which is -1, and two NaNs give 0.
    if (std::isnan(a) || std::isnan(b))
        return threeWay(!std::isnan(a), !std::isnan(b));
    return threeWay(a, b);
}

int compareTexts(const QString &left, const QString &right)
{
    const int folded = QString::compare(left, right, Qt::CaseInsensitive);
    if (folded != 0)
        return folded;
    // Breaks the tie between texts that differ only in case, so "ABC" comes before "abc" and only
    // identical texts give 0.
    return QString::compare(left, right, Qt::CaseSensitive);
}

QString textOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}

} // namespace

int compareSortValues(const QVariant &left, const QVariant &right)
{
    const Kind leftKind = kindOf(left);
    const Kind rightKind = kindOf(right);
    // Values of different kinds are never converted to each other: the number 5 comes before the
    // text "3".
    if (leftKind != rightKind)
        return threeWay(int(leftKind), int(rightKind));
    switch (leftKind) {
    case Kind::Invalid:
        return 0;
    case Kind::Number:
        return compareNumbers(left, right);
    case Kind::Text:
        // Two strings are read in place, without a copy for each comparison. The cast relies on
        // both type ids being exactly QString.
        if (left.typeId() == QMetaType::QString && right.typeId() == QMetaType::QString)
            return compareTexts(*static_cast<const QString *>(left.constData()),
                                *static_cast<const QString *>(right.constData()));
        return compareTexts(textOf(left), textOf(right));
    case Kind::Other:
        break;
    }
    // Ids of custom types are given out at registration, so the order between two such types may
    // differ from run to run.
    if (left.typeId() != right.typeId())
        return threeWay(left.typeId(), right.typeId());
    const QPartialOrdering order = QVariant::compare(left, right);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    if (order == QPartialOrdering::Equivalent)
        return 0;
    // Reached when QVariant finds no order between the two values. Types that do not convert to a
    // string both give empty text here and compare equal.
    return compareTexts(left.toString(), right.toString());
}

} // namespace Pl
