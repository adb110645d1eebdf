#pragma once
// Report templates: a text file that overrides components of a report's
// built-in layout by name. The format is described in TEMPLATES.md.
#include <QString>
#include <QStringList>

namespace vivez {

class Relatorio;

// The path of "VIVEZ_" + nomeForm + ".RTM" in `pasta`, found in any letter
// case; empty when there is none.
QString LocalizaModelo(const QString& pasta, const QString& nomeForm);

// Applies a template file over the report. Lines it cannot use (unknown
// component or key, bad value) are skipped and listed in `avisos`; returns
// false only when the file cannot be read.
bool AplicaModelo(Relatorio& relatorio, const QString& arquivo, QStringList* avisos = nullptr);
bool AplicaModeloTexto(Relatorio& relatorio, const QString& texto, QStringList* avisos = nullptr);

} // namespace vivez
