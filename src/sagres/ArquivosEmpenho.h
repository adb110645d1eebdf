#pragma once
// Rules of the commitment file (Empenhos.txt) that do not need the database:
// the bidding modality and number, the commitment type and the creditor's
// document.
#include <QString>

namespace vivez {

// The bidding modality code ("0" to "9") named inside the modality text.
QString ModalidadeLicitacao(const QString& licit);

// The bidding number of the record (nine characters) from the process
// number and the modality: empty (written as blanks) for "9" and "6".
// A year part of four digits is appended as it is ("12/2013" and "12/13"
// both give 000122013); one of other lengths gets its century ("20" before
// 0 and 1, "19" before 9) or, beginning with another digit, is dropped.
QString NumeroLicitacao(const QString& numlic, const QString& modalidade);

// "1" ordinary or advance, "2" estimated, "3" global, empty otherwise.
QString TipoEmpenho(const QString& tpem);

// The creditor's CPF or CNPJ (fourteen characters) of a commitment: zeros
// for the payroll classifications, else the document's digits, else the
// supplier code's; up to 2010 a supplier without document gives nines.
// `semDocumento` tells whether the supplier lacks a document where the
// court asks for one (from 2011 on).
QString DocumentoCredor(const QString& classificacao, const QString& insmf, const QString& codif, int exercicio,
                        bool* semDocumento);

} // namespace vivez
