#!/usr/bin/perl
# set-package-time.pl PACKAGE FROM TO EPOCH
# Sets the creation and last-saved times of a package that was written between FROM and TO
# (seconds since 1970) to EPOCH. The summary information keeps each as a FILETIME property
# (type 0x40, then 100-ns ticks since 1601); a value of that type inside the window can only
# be one of them. Fails unless it finds both.
use strict;
use warnings;

my ($package, $from, $to, $epoch) = @ARGV;
die "usage: $0 PACKAGE FROM TO EPOCH\n" unless defined $epoch;
my $ticks = sub { ($_[0] + 11644473600) * 10000000 };
my ($low, $high) = ($ticks->($from - 2), $ticks->($to + 2));

open(my $in, '<:raw', $package) or die "$package: $!\n";
my $data = do { local $/; <$in> };
close($in);

my $found = 0;
while ($data =~ /\x40\x00\x00\x00(.{8})/sg) {
    my $at = pos($data) - 8;
    my $value = unpack('Q<', $1);
    next if $value < $low || $value > $high;
    substr($data, $at, 8) = pack('Q<', $ticks->($epoch));
    $found++;
}
die "$package: found $found time stamps, not 2\n" unless $found == 2;

open(my $out, '>:raw', $package) or die "$package: $!\n";
print $out $data;
close($out) or die "$package: $!\n";
